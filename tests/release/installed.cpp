#include "installed.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace release {
namespace {

std::wstring FromUtf8(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  return out;
}

std::wstring WindowsPath(const char* text) {
  std::wstring p = FromUtf8(text);
  std::replace(p.begin(), p.end(), L'/', L'\\');
  return p;
}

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

struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) RegCloseKey(h);
  }
};

std::optional<std::wstring> ImagePath(DWORD pid) {
  const HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return std::nullopt;
  wchar_t path[1024];
  DWORD size = static_cast<DWORD>(std::size(path));
  const BOOL ok = QueryFullProcessImageNameW(p, 0, path, &size);
  CloseHandle(p);
  if (!ok) return std::nullopt;
  return std::wstring(path, size);
}

HWND WindowOf(DWORD pid, const wchar_t* className, bool visibleOnly) {
  return desktop::TopWindow([&](HWND w) {
    return desktop::ProcessOf(w) == pid && desktop::ClassName(w) == className &&
           (!visibleOnly || IsWindowVisible(w));
  });
}

struct ButtonSearch {
  const wchar_t* text;
  HWND found = nullptr;
};

BOOL CALLBACK FindButton(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<ButtonSearch*>(lp);
  if (desktop::ClassName(w) == L"Button" && desktop::WindowText(w) == s->text) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(path);
    } else {
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::wstring SetupPath() { return WindowsPath(ST_SETUP); }
std::wstring ReleasedProgram() { return WindowsPath(ST_RELEASED_PROGRAM); }
std::wstring ReleasedUninstaller() { return WindowsPath(ST_RELEASED_UNINSTALLER); }
std::wstring OlderProgram() { return WindowsPath(ST_OLDER_PROGRAM); }
std::wstring Version() { return FromUtf8(ST_VERSION); }
std::wstring BuildPath(const char* path) { return WindowsPath(path); }

std::wstring LocalAppData() { return ShellFolder(CSIDL_LOCAL_APPDATA); }
std::wstring InstallDir() { return LocalAppData() + L"\\Programs\\ScreenTint"; }
std::wstring ShortcutPath() { return ShellFolder(CSIDL_PROGRAMS) + L"\\ScreenTint.lnk"; }
std::wstring InstalledExe() { return InstallDir() + L"\\ScreenTint.exe"; }
std::wstring InstalledIni() { return InstallDir() + L"\\ScreenTint.ini"; }


Started::Started(const std::wstring& exe, const std::wstring& args, const std::wstring& folder) {
  std::wstring cmd = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    throw std::runtime_error("cannot start a program");
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
}

Started::~Started() {
  if (Running()) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool Started::Running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Started::Wait(Ms timeout) const {
  if (!desktop::WaitUntil([&] { return !Running(); }, timeout, 50ms)) return std::nullopt;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

std::optional<DWORD> RunAndWait(const std::wstring& exe, const std::wstring& args, Ms timeout) {
  try {
    return Started(exe, args).Wait(timeout);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

std::optional<DWORD> Install(const std::wstring& args) { return RunAndWait(SetupPath(), args, 300s); }

bool Uninstall(const std::wstring& args) {
  const auto code = RunAndWait(InstallDir() + L"\\uninstall.exe", args, 300s);
  return code && *code == 0;
}

std::vector<std::wstring> WizardCopiesLeft() {
  std::vector<std::wstring> left;
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) return left;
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

std::optional<std::wstring> RegString(const wchar_t* key, const wchar_t* value) {
  wchar_t data[2048];
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, key, value, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, data,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

std::optional<DWORD> RegDword(const wchar_t* key, const wchar_t* value) {
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, key, value, RRF_RT_REG_DWORD, nullptr, &data, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return data;
}

bool RegKeyExists(const wchar_t* key) {
  Key k;
  return RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k.h) == ERROR_SUCCESS;
}

void SetRegString(const wchar_t* key, const wchar_t* value, const std::wstring& data, DWORD type) {
  Key k;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k.h,
                      nullptr) != ERROR_SUCCESS ||
      RegSetValueExW(k.h, value, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write a registry value");
  }
}

void DeleteRegValue(const wchar_t* key, const wchar_t* value) {
  Key k;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &k.h) == ERROR_SUCCESS) {
    RegDeleteValueW(k.h, value);
  }
}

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

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream f(path.c_str(), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write a test file");
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = fd.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveFolder(const std::wstring& folder) { RemoveTree(folder); }

bool SamePath(const std::wstring& a, const std::wstring& b) { return Lower(a) == Lower(b); }

RunningCopy::RunningCopy(const std::wstring& exe)
    : process_(exe, L"", exe.substr(0, exe.find_last_of(L'\\'))) {}

RunningCopy::~RunningCopy() {
  // A copy the test left running ends as its own exit does, so no hotkey atom stays; one
  // that does not is ended by force as the process goes.
  if (Running()) {
    if (HWND w = Overlay()) PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForExit(10s);
  }
}

HWND RunningCopy::Overlay() const { return WindowOf(Pid(), L"TForm1", false); }

bool RunningCopy::WaitForOverlay(Ms timeout) const {
  const bool up = desktop::WaitUntil(
      [&] { return WindowOf(Pid(), L"TForm1", true) != nullptr; }, timeout);
  if (up) WaitForInputIdle(process_.Handle(), 5000);
  return up;
}

bool RunningCopy::Running() const { return process_.Running(); }

bool RunningCopy::WaitForExit(Ms timeout) const { return process_.Wait(timeout).has_value(); }

DWORD RunningCopy::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.Handle(), &code);
  return code;
}

bool RunningCopy::ApplyFromTheSettingsDialog() const {
  if (!WaitForOverlay()) return false;
  HWND dialog = nullptr;
  desktop::PressKeys({VK_CONTROL, VK_MENU, 'R'});
  if (!desktop::WaitUntil([&] { return (dialog = WindowOf(Pid(), L"TfrmOptions", true)) != nullptr; },
                          20s)) {
    return false;
  }
  ButtonSearch apply{L"应用"};
  EnumChildWindows(dialog, &FindButton, reinterpret_cast<LPARAM>(&apply));
  if (!apply.found) return false;
  const RECT r = desktop::ClientRectOnScreen(apply.found);
  desktop::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return desktop::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20s);
}

namespace {

// Calls back with each process whose image lies in the folder.
template <typename F>
void ForEachProcessUnder(const std::wstring& folder, F&& f) {
  const std::wstring prefix = Lower(folder + L"\\");
  const HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W pe{sizeof pe};
  for (BOOL more = Process32FirstW(snap, &pe); more; more = Process32NextW(snap, &pe)) {
    const auto image = ImagePath(pe.th32ProcessID);
    if (image && Lower(*image).rfind(prefix, 0) == 0) f(pe.th32ProcessID);
  }
  CloseHandle(snap);
}

}  // namespace

int CountProcessesUnder(const std::wstring& folder) {
  int n = 0;
  ForEachProcessUnder(folder, [&](DWORD) { ++n; });
  return n;
}

void KillProcessesUnder(const std::wstring& folder) {
  ForEachProcessUnder(folder, [](DWORD pid) {
    if (const HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
      TerminateProcess(p, 99);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  });
}

void RemoveAllTraces() {
  const std::wstring dir = InstallDir();
  KillProcessesUnder(dir);
  RemoveTree(dir);
  DeleteFileW(ShortcutPath().c_str());
  DeleteRegValue(kRunKey, L"ScreenTint");
  RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
  // A copy ended by force leaves the atom behind; nothing else here holds it.
  while (const ATOM atom = GlobalFindAtomW(kHotKeyAtom)) {
    if (GlobalDeleteAtom(atom) != 0) break;
  }
}

}  // namespace release
