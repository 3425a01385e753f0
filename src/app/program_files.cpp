#include "program_files.h"

#include <windows.h>

#include "settings_path.h"

namespace {

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring SettingsFilePath() { return st::SettingsPathForModule(ModulePath()); }

std::wstring CrashDumpPathBase() {
  std::wstring base = SettingsFilePath();
  base.resize(base.size() - 4);  // ".ini"
  return base;
}
