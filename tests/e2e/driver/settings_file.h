#pragma once
// The program's settings file, ScreenTint.ini beside it, as the program writes it.
#include <string>
#include <string_view>

namespace e2e::settings_file {

// The section line for the title (GB2312).
std::string Section();
// A whole file with both keys.
std::string Bytes(std::string_view color, std::string_view av);

}  // namespace e2e::settings_file
