#pragma once
// The released installer, run as a user runs it, and what it leaves behind, read from
// outside: files, the registry, the shortcut, the version resource, processes.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace release {

using namespace std::chrono_literals;
using desktop::FileExists;
using desktop::FolderEntries;
using desktop::Ms;
using desktop::Process;
using desktop::ReadFileBytes;
using desktop::RemoveFolder;
using desktop::RunAndWait;
using desktop::WriteFileBytes;

// The artefacts under test, from the build.
std::wstring SetupPath();        // this architecture's installer
std::wstring ReleasedProgram();  // the executable the installer and zip carry
std::wstring ReleasedUninstaller();  // the uninstall.exe the installer carries
std::wstring SideImage();        // the welcome and finish pages' bitmap the installer carries
std::wstring OlderProgram();     // another build, standing in for an older release
std::wstring Version();          // the project's version, "1.0.0"
// A path the build names (Wine's Z: path, in UTF-8, with either slash), for Windows.
std::wstring BuildPath(const char* path);

inline constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ScreenTint";
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kHotKeyAtom[] = L"ScreenHighMyHotKey";
// Held by the installer or uninstaller that is changing the installation.
inline constexpr wchar_t kSetupMutex[] = L"Local\\ScreenTint.Setup";

// Where a per-user installation goes, as this user's shell folders say now.
std::wstring LocalAppData();
std::wstring InstallDir();  // <LocalAppData>\Programs\ScreenTint
std::wstring ShortcutPath();
std::wstring InstalledExe();
std::wstring InstalledIni();

// The installer with these switches, waited for.
std::optional<DWORD> Install(const std::wstring& args);
// The installed uninstall.exe with these switches, waited for; true when it succeeded.
bool Uninstall(const std::wstring& args);
// What uninstalls left in the temporary folder besides their fronts, which cannot
// delete themselves: copies of the wizard, or NSIS's own ~nsu folders.
std::vector<std::wstring> WizardCopiesLeft();
// This process's temporary folder, without a closing backslash.
std::wstring TempFolder();
// Everything of ScreenTint's in the temporary folder: the uninstall's run folders, its
// front's copy, NSIS's own ~nsu folders.
std::vector<std::wstring> LeftInTemp();
// This process's environment block with TEMP and TMP naming another folder.
std::vector<wchar_t> EnvironmentWithTemp(const std::wstring& folder);

// The current user's values as the installer writes them: an expandable string does
// not count as a string.
inline std::optional<std::wstring> RegString(const wchar_t* key, const wchar_t* value) {
  return desktop::ReadRegistryString(HKEY_CURRENT_USER, key, value, false);
}
inline std::optional<DWORD> RegDword(const wchar_t* key, const wchar_t* value) {
  return desktop::ReadRegistryDword(HKEY_CURRENT_USER, key, value);
}
inline bool RegKeyExists(const wchar_t* key) {
  return desktop::RegistryKeyExists(HKEY_CURRENT_USER, key);
}
inline void SetRegString(const wchar_t* key, const wchar_t* value, const std::wstring& data,
                         DWORD type = REG_SZ) {
  desktop::WriteRegistryString(HKEY_CURRENT_USER, key, value, data, type);
}
inline void DeleteRegValue(const wchar_t* key, const wchar_t* value) {
  desktop::WriteRegistryString(HKEY_CURRENT_USER, key, value, std::nullopt);
}

// The target of a shell link, read through IShellLinkW.
std::wstring ShortcutTarget(const std::wstring& lnk);
// The version resource: the FileVersion and ProductVersion strings and the fixed
// file version, as "a.b.c.d".
struct VersionInfo {
  std::wstring fileVersion;
  std::wstring productVersion;
  std::wstring fixed;
};
std::optional<VersionInfo> ReadVersionInfo(const std::wstring& exe);

bool SamePath(const std::wstring& a, const std::wstring& b);

// A copy of the program started from a path, with its process handle.
class RunningCopy {
 public:
  explicit RunningCopy(const std::wstring& exe);
  ~RunningCopy();
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  DWORD Pid() const { return process_.Pid(); }
  HWND Overlay() const;  // the main window, class TForm1
  bool WaitForOverlay(Ms timeout = 20s) const;
  bool Running() const;
  bool WaitForExit(Ms timeout) const;
  DWORD ExitCode() const;
  // Opens the settings dialog with Ctrl+Alt+R and presses its apply button.
  bool ApplyFromTheSettingsDialog() const;

 private:
  desktop::Process process_;
};

// Removes an installation and everything it wrote, whatever state a test left it in.
void RemoveAllTraces();

}  // namespace release
