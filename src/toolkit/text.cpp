/*
 * Converts between UTF-16 and a code page's bytes with the system's two-call pattern, UTF-8 being
 * just another code page.
 */
#include "text.h"

#include <windows.h>

namespace st {

std::string ToCodePage(std::wstring_view text, unsigned codePage) {
  // A zero length is an error to the system.
  if (text.empty()) return {};
  // The first call only measures. The length is given explicitly, so no terminator is counted, and
  // a failure returns 0, which leaves the result empty.
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string ToUtf8(std::wstring_view text) { return ToCodePage(text, CP_UTF8); }

std::wstring FromCodePage(std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) return {};
  const int n =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::wstring FromUtf8(std::string_view text) { return FromCodePage(text, CP_UTF8); }

}  // namespace st
