/*
 * Swaps the extension only when the last dot comes after every separator, so "C:\my.app\st" keeps
 * its folder name and gains ".ini".
 */
#include "settings_path.h"

namespace st {

std::wstring SettingsPathForModule(std::wstring_view modulePath) {
  const auto delimiter = modulePath.find_last_of(L".\\/:");
  std::wstring path(modulePath);
  if (delimiter != std::wstring_view::npos && modulePath[delimiter] == L'.') {
    path.resize(delimiter);
  }
  return path + L".ini";
}

}  // namespace st
