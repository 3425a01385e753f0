#include "program_files.h"

#include "module_path.h"
#include "settings_path.h"

std::wstring SettingsFilePath() { return st::SettingsPathForModule(st::ProgramFilePath()); }

std::wstring CrashDumpPathBase() {
  std::wstring base = SettingsFilePath();
  base.resize(base.size() - 4);  // ".ini"
  return base;
}
