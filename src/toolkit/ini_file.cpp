#include "ini_file.h"

#include <windows.h>

#include "decimal_text.h"
#include "exceptions.h"
#include "profile_integer.h"
#include "text.h"

namespace st {
namespace {

std::wstring Ansi(std::string_view bytes) { return FromCodePage(bytes, CP_ACP); }

}  // namespace

TIniFile::~TIniFile() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str()); }

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  wchar_t buffer[kProfileBufferSize];
  const DWORD n = GetPrivateProfileStringW(Ansi(section).c_str(), Ansi(key).c_str(), L"", buffer,
                                           kProfileBufferSize, path_.c_str());
  // Digits, signs and "$x" are ASCII; anything else fails to parse either way.
  std::string text;
  text.reserve(n);
  for (DWORD i = 0; i < n; ++i) text.push_back(buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?');
  return ReadIntegerText(text, defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  if (!WritePrivateProfileStringW(Ansi(section).c_str(), Ansi(key).c_str(),
                                  DecimalText(value).c_str(), path_.c_str())) {
    throw Exception(FormatMessageText(L"Unable to write to %s", path_));
  }
}

}  // namespace st
