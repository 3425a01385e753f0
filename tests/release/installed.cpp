/*
 * Locates, runs, inspects and clears a per-user ScreenTint installation for the release tests.
 * Paths are worked out afresh at each call, from macros the build defines or from the user's
 * current shell folders, so a test that redirects a folder changes what the next call returns.
 * Install and Uninstall run the real executables, the readers look at the results from outside,
 * and RunningCopy owns one started program. RemoveAllTraces uses the same path functions, so it
 * clears a redirected folder only while the redirection stands.
 */
#include "installed.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "program_keys.h"

namespace release {
namespace {

// The length of -1 makes both calls count the terminator: "1.0.0" gives n = 6 and a string of 5,
// whose own terminator takes the sixth character. Empty text (n = 1) and a failed conversion (n =
// 0) both give an empty string.
std::wstring FromUtf8(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  return out;
}

// Throws rather than return an empty path, from which InstallDir would make
// "\Programs\ScreenTint", a folder that RemoveAllTraces deletes.
std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path))) {
    throw std::runtime_error("no shell folder");
  }
  return path;
}

std::wstring Lower(std::wstring s) {
  CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

}  // namespace

std::wstring SetupPath() { return desktop::WindowsPath(ST_SETUP); }
std::wstring ReleasedProgram() { return desktop::WindowsPath(ST_RELEASED_PROGRAM); }
std::wstring ReleasedUninstaller() { return desktop::WindowsPath(ST_RELEASED_UNINSTALLER); }
std::wstring SideImage() { return desktop::WindowsPath(ST_SIDE_IMAGE); }
std::wstring OlderProgram() { return desktop::WindowsPath(ST_OLDER_PROGRAM); }
std::wstring Version() { return FromUtf8(ST_VERSION); }
std::wstring BuildPath(const char* path) { return desktop::WindowsPath(path); }

std::wstring LocalAppData() { return ShellFolder(CSIDL_LOCAL_APPDATA); }
std::wstring InstallDir() { return LocalAppData() + L"\\Programs\\ScreenTint"; }
std::wstring ShortcutPath() { return ShellFolder(CSIDL_PROGRAMS) + L"\\ScreenTint.lnk"; }
std::wstring InstalledExe() { return InstallDir() + L"\\ScreenTint.exe"; }
std::wstring InstalledIni() { return InstallDir() + L"\\ScreenTint.ini"; }

std::optional<DWORD> Install(const std::wstring& args) { return RunAndWait(SetupPath(), args, 300s); }

bool Uninstall(const std::wstring& args) {
  const auto code = RunAndWait(InstallDir() + L"\\uninstall.exe", args, 300s);
  // A missing exit code counts as failure, just as a non-zero one does.
  return code && *code == 0;
}

// Looks two levels down, at run folder and then file, and returns names relative to the temporary
// folder. A test compares the lists from before and after an uninstall, so older leftovers do not
// fail it.
std::vector<std::wstring> WizardCopiesLeft() {
  std::vector<std::wstring> left;
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) return left;
  // GetTempPathW ends its result with a backslash, so none is added here.
  const std::wstring root = std::wstring(temp) + L"ScreenTint-uninstall";
  for (const std::wstring& run : FolderEntries(root)) {
    for (const std::wstring& file : FolderEntries(root + L"\\" + run)) {
      if (file != L"uninstall.exe") left.push_back(run + L"\\" + file);
    }
  }
  // NSIS's own way, which a front that works leaves untouched.
  for (const std::wstring& entry : FolderEntries(std::wstring(temp, n - 1))) {
    if (entry.rfind(L"~nsu", 0) == 0) left.push_back(entry);
  }
  return left;
}

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  // On success n leaves out the terminator, so MAX_PATH characters still fit; a larger n is the
  // size a bigger buffer would need. For "C:\Temp\" n is 8, and 7 characters are kept.
  if (n == 0 || n > MAX_PATH) return {};
  return std::wstring(temp, n - 1);
}

std::vector<std::wstring> LeftInTemp() {
  std::vector<std::wstring> left;
  for (const std::wstring& entry : FolderEntries(TempFolder())) {
    if (Lower(entry).rfind(L"screentint", 0) == 0 || entry.rfind(L"~nsu", 0) == 0) {
      left.push_back(entry);
    }
  }
  return left;
}

std::vector<wchar_t> EnvironmentWithTemp(const std::wstring& folder) {
  std::vector<wchar_t> environment;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* v = block; *v; v += wcslen(v) + 1) {
    // The equals sign is part of the comparison, so a variable such as TEMPLATE is kept.
    if (_wcsnicmp(v, L"TEMP=", 5) != 0 && _wcsnicmp(v, L"TMP=", 4) != 0) {
      environment.insert(environment.end(), v, v + wcslen(v) + 1);
    }
  }
  FreeEnvironmentStringsW(block);
  for (const wchar_t* name : {L"TEMP=", L"TMP="}) {
    const std::wstring variable = std::wstring(name) + folder;
    // The extra character copies the terminator that separates entries; the lone null pushed after
    // the loop ends the block.
    environment.insert(environment.end(), variable.c_str(), variable.c_str() + variable.size() + 1);
  }
  environment.push_back(L'\0');
  return environment;
}

// Returns an empty string if any step fails, which SamePath then finds unequal to a real path.
std::wstring ShortcutTarget(const std::wstring& lnk) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring target;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t path[MAX_PATH * 2] = {};
      PIDLIST_ABSOLUTE ids = nullptr;
      // The item list names the target in UTF-16 on every system. Wine keeps the
      // link's path text in the ANSI code page only, so GetPath loses characters
      // outside it, where Windows would also store the path in UTF-16.
      if (SUCCEEDED(file->Load(lnk.c_str(), STGM_READ)) && SUCCEEDED(link->GetIDList(&ids)) &&
          ids && SHGetPathFromIDListW(ids, path)) {
        target = path;
      }
      CoTaskMemFree(ids);
      file->Release();
    }
    link->Release();
  }
  // Only a successful CoInitializeEx, S_FALSE included, may be balanced. It comes after the
  // interfaces are released, since COM may unload their server here.
  if (SUCCEEDED(init)) CoUninitialize();
  return target;
}

std::optional<VersionInfo> ReadVersionInfo(const std::wstring& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(exe.c_str(), 0, size, data.data())) return std::nullopt;
  auto text = [&](const wchar_t* name) {
    void* p = nullptr;
    UINT n = 0;
    // Only this one string table is read: a resource with its strings under another language
    // yields empty strings, not nullopt.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
    if (!VerQueryValueW(data.data(), path.c_str(), &p, &n) || n == 0) return std::wstring();
    return std::wstring(static_cast<const wchar_t*>(p));
  };
  VersionInfo info{text(L"FileVersion"), text(L"ProductVersion"), {}};
  void* p = nullptr;
  UINT n = 0;
  if (VerQueryValueW(data.data(), L"\\", &p, &n) && n >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(p);
    info.fixed = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                 std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                 std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                 std::to_wstring(LOWORD(fixed->dwFileVersionLS));
  }
  return info;
}

// Only case is ignored; a trailing backslash or a short file name still makes two paths differ.
bool SamePath(const std::wstring& a, const std::wstring& b) { return Lower(a) == Lower(b); }

RunningCopy::RunningCopy(const std::wstring& exe)
    : process_(exe, L"", {.folder = exe.substr(0, exe.find_last_of(L'\\'))}) {}

RunningCopy::~RunningCopy() {
  // A copy the test left running ends as its own exit does, so no hotkey atom stays; one
  // that does not is ended by force as the process goes.
  if (Running()) {
    // Posted rather than sent, so a program that has stopped answering cannot block the test here.
    if (HWND w = Overlay()) PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForExit(10s);
  }
}

HWND RunningCopy::Overlay() const { return desktop::WindowOfProcess(Pid(), L"TForm1", false); }

bool RunningCopy::WaitForOverlay(Ms timeout) const {
  const bool up = desktop::WaitUntil(
      [&] { return desktop::WindowOfProcess(Pid(), L"TForm1", true) != nullptr; }, timeout);
  // The window can appear before the program is ready for input, and key presses may follow at
  // once. The result is ignored: true means only that the window came up.
  if (up) WaitForInputIdle(process_.Handle(), 5000);
  return up;
}

bool RunningCopy::Running() const { return process_.Running(); }

bool RunningCopy::WaitForExit(Ms timeout) const { return process_.Wait(timeout).has_value(); }

DWORD RunningCopy::ExitCode() const { return process_.ExitCode(); }

bool RunningCopy::ApplyFromTheSettingsDialog() const {
  if (!WaitForOverlay()) return false;
  desktop::PressKeys({VK_CONTROL, VK_MENU, 'R'});
  const HWND dialog = desktop::WaitForTopWindow(
      [&](HWND w) {
        return desktop::ProcessOf(w) == Pid() && IsWindowVisible(w) &&
               desktop::ClassName(w) == L"TfrmOptions";
      },
      20s);
  if (!dialog) return false;
  const HWND apply = desktop::ChildWindow(dialog, [](HWND w) {
    // The button is found by its Chinese caption, so changing that label in the program makes this
    // return false.
    return desktop::ClassName(w) == L"Button" && desktop::WindowText(w) == L"应用";
  });
  if (!apply) return false;
  const RECT r = desktop::ClientRectOnScreen(apply);
  desktop::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // A dialog that is hidden counts as closed, like one destroyed. The settings file may come
  // later, so callers wait for it separately.
  return desktop::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20s);
}

// Runs before and after each test, so finding nothing to remove is normal and failures are
// ignored. Program files installed elsewhere with /D= are not reached.
void RemoveAllTraces() {
  const std::wstring dir = InstallDir();
  // Processes go first, because Windows does not delete an executable that is still running.
  for (const DWORD pid : desktop::ProcessesRunningFrom(dir)) desktop::EndProcess(pid);
  RemoveFolder(dir);
  DeleteFileW(ShortcutPath().c_str());
  DeleteRegValue(kRunKey, L"ScreenTint");
  RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
  // What an earlier test's uninstall left, so that each test sees only its own.
  const std::wstring temp = TempFolder();
  RemoveFolder(temp + L"\\ScreenTint-uninstall");
  for (const std::wstring& copy : desktop::FilesIn(temp, L"ScreenTint-uninstall-*.exe")) {
    DeleteFileW(copy.c_str());
  }
  // A copy ended by force leaves its keys' atoms behind; nothing else here holds them.
  for (const st::ProgramKey& key : st::kProgramKeys) {
    const std::string name(key.atomName);
    // Global atoms are reference counted and each delete drops one reference, so a name held three
    // times takes three passes before it is no longer found.
    while (const ATOM atom = GlobalFindAtomA(name.c_str())) {
      if (GlobalDeleteAtom(atom) != 0) break;
    }
  }
}

}  // namespace release
