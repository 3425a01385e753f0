#pragma once
#include <string>
#include <string_view>

namespace st {

// The settings file sits beside the executable: the module path with its extension,
// the part of the file name from its last ".", replaced by ".ini" (or ".ini" appended).
// Works on UTF-16 paths, where no code unit of a character can pose as a separator.
std::wstring SettingsPathForModule(std::wstring_view modulePath);

}  // namespace st
