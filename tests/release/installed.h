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
using desktop::Ms;

// The artefacts under test, from the build.
std::wstring SetupPath();        // this architecture's installer
std::wstring ReleasedProgram();  // the executable the installer and zip carry
std::wstring ReleasedUninstaller();  // the uninstall.exe the installer carries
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

// Runs a program with arguments and waits for it; its exit code, or nullopt when it
// cannot start or still runs after the time-out (it is then ended).
std::optional<DWORD> RunAndWait(const std::wstring& exe, const std::wstring& args, Ms timeout);

// A program started and not waited for, so that a test can work its windows meanwhile;
// ended by force if it still runs when the test is done with it.
class Started {
 public:
  // In the given working folder, or the test's own when it is empty.
  Started(const std::wstring& exe, const std::wstring& args, const std::wstring& folder = {});
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  DWORD Pid() const { return pid_; }
  HANDLE Handle() const { return process_; }
  bool Running() const;
  // Its exit code once it has ended, or nullopt if it still runs after the timeout.
  std::optional<DWORD> Wait(Ms timeout) const;

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};
// The installer with these switches, waited for.
std::optional<DWORD> Install(const std::wstring& args);
// The installed uninstall.exe with these switches, waited for; true when it succeeded.
bool Uninstall(const std::wstring& args);
// What uninstalls left in the temporary folder besides their fronts, which cannot
// delete themselves: copies of the wizard, or NSIS's own ~nsu folders.
std::vector<std::wstring> WizardCopiesLeft();

std::optional<std::wstring> RegString(const wchar_t* key, const wchar_t* value);
std::optional<DWORD> RegDword(const wchar_t* key, const wchar_t* value);
bool RegKeyExists(const wchar_t* key);
void SetRegString(const wchar_t* key, const wchar_t* value, const std::wstring& data,
                  DWORD type = REG_SZ);
void DeleteRegValue(const wchar_t* key, const wchar_t* value);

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

bool FileExists(const std::wstring& path);
// Removes a folder and everything in it; nothing when it does not exist.
void RemoveFolder(const std::wstring& folder);
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
// Names in a folder, sorted; empty when it does not exist.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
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
  Started process_;
};

// How many processes run a program from the folder.
int CountProcessesUnder(const std::wstring& folder);
// Ends every process running from the folder, by force: the clean slate between tests.
void KillProcessesUnder(const std::wstring& folder);
// Removes an installation and everything it wrote, whatever state a test left it in.
void RemoveAllTraces();

}  // namespace release
