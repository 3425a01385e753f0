#pragma once
#include <string>
#include <string_view>

namespace st {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
// Bytes of a given code page to UTF-16 and back, as the system converts them.
std::wstring FromCodePage(std::string_view bytes, unsigned codePage);
std::string ToCodePage(std::wstring_view text, unsigned codePage);

}  // namespace st
