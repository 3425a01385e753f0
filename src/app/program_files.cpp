/*
 * Derives both paths from the executable's own, the dump base by way of the settings file's.
 */
#include "program_files.h"

#include "module_path.h"
#include "settings_path.h"

std::wstring GetIniFileName() { return st::SettingsPathForModule(st::ProgramFilePath()); }

std::wstring CrashDumpPathBase() {
  std::wstring base = GetIniFileName();
  base.resize(base.size() - 4);  // ".ini"
  return base;
}
