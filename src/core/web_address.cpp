/*
 * Accepts an address in three steps: the scheme, the first character after it, then a scan of
 * every character. Length is not judged here; FitsTheShell does that separately.
 */
#include "web_address.h"

namespace st {
namespace {

// Folds only the text, and only ASCII letters, so the prefix must be given in lower case.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The first test takes in tabs and line breaks; the others add the C1 controls and Unicode's
// separators and wide or no-break spaces.
bool BreaksACommandLine(wchar_t c) noexcept {
  return c <= L' ' || c == L'"' || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 ||
         c == 0x2029 || c == 0x3000 || c == 0xA0;
}

}  // namespace

bool IsWebAddress(std::wstring_view url) noexcept {
  std::wstring_view rest;
  if (StartsWithNoCase(url, L"http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, L"https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  // A host comes first: an address such as "http:///x" or "http://?x" names none.
  if (rest.empty() || rest[0] == L'/' || rest[0] == L'?' || rest[0] == L'#') return false;
  for (const wchar_t c : url) {
    if (BreaksACommandLine(c)) return false;
  }
  return true;
}

}  // namespace st
