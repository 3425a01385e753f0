#include "driver.h"

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

std::wstring Widen(const char* s) {
  std::wstring out;
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

std::wstring ToWindowsPath(std::wstring p) {
  for (auto& c : p) {
    if (c == L'/') c = L'\\';
  }
  return p;
}

struct EnumState {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectProcessWindows(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<EnumState*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid == s->pid) s->windows.push_back(wnd);
  return TRUE;
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

std::wstring ProgramPath() { return ToWindowsPath(Widen(ST_PROGRAM)); }
std::wstring TestProgramPath() { return ToWindowsPath(Widen(ST_TEST_PROGRAM)); }

bool WaitUntil(const std::function<bool()>& predicate, Ms timeout, Ms step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump(step);
  }
}

void Pump(Ms duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                              QS_ALLINPUT);
  } while (std::chrono::steady_clock::now() < end);
}

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  std::ofstream f(path.c_str(), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write a test file");
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TempFolder::TempFolder(std::wstring_view hint) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(base) + std::wstring(hint) + L"-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temp folder");
  }
}

TempFolder::~TempFolder() {
  // SHFileOperation wants a double-NUL-terminated list.
  std::wstring from = path_;
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

Program::Program(const LaunchOptions& options) {
  ownFolder_ = std::make_unique<TempFolder>(options.folderHint);
  folder_ = ownFolder_->Path();
  const std::wstring source = options.exe.empty() ? ProgramPath() : options.exe;
  if (!CopyFileW(source.c_str(), ExePath().c_str(), FALSE)) {
    throw std::runtime_error("cannot copy the program");
  }
  if (options.ini) WriteFileBytes(IniPath(), *options.ini);
  Start(options);
}

Program::Program(const Program& sibling, const LaunchOptions& options) : folder_(sibling.folder_) {
  Start(options);
}

void Program::Start(const LaunchOptions& options) {
  STARTUPINFOW si{sizeof si};
  if (options.useShowState) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = options.showState;
  }
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + ExePath() + L"\"";
  if (!CreateProcessW(ExePath().c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder_.c_str(), &si, &pi)) {
    throw std::runtime_error("cannot start the program");
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
}

Program::~Program() {
  // Closing runs the program's own cleanup, so no hotkey atom or tray icon is left
  // behind for the next test's copy.
  if (Running() && !Close(5s)) Kill();
  if (process_) CloseHandle(process_);
}

std::vector<HWND> Program::TopLevelWindows() const {
  EnumState s{pid_, {}};
  EnumWindows(&CollectProcessWindows, reinterpret_cast<LPARAM>(&s));
  return s.windows;
}

HWND Program::FindWindowOfClass(std::wstring_view className) const {
  for (HWND w : TopLevelWindows()) {
    if (ClassName(w) == className) return w;
  }
  return nullptr;
}

HWND Program::WaitForWindow(std::wstring_view className, Ms timeout) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindWindowOfClass(className)) != nullptr; }, timeout);
  return found;
}

HWND Program::WaitForOverlay(Ms timeout) const {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindWindowOfClass(L"TForm1");
        return found && IsWindowVisible(found);
      },
      timeout);
  return found && IsWindowVisible(found) ? found : nullptr;
}

bool Program::Running() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool Program::Close(Ms timeout) {
  if (HWND overlay = FindWindowOfClass(L"TForm1")) PostMessageW(overlay, WM_CLOSE, 0, 0);
  return WaitForExit(timeout);
}

bool Program::WaitForExit(Ms timeout) {
  return WaitUntil([&] { return !Running(); }, timeout);
}

DWORD Program::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Program::Kill() {
  TerminateProcess(process_, 99);
  WaitForSingleObject(process_, 5000);
}

void PressKeys(std::initializer_list<WORD> chord) {
  std::vector<INPUT> in;
  for (WORD vk : chord) in.push_back(KeyInput(vk, false));
  for (auto it = std::rbegin(chord); it != std::rend(chord); ++it) in.push_back(KeyInput(*it, true));
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  Pump(50ms);
}

void PressKey(WORD vk) { PressKeys({vk}); }

void TypeText(std::wstring_view text) {
  for (wchar_t ch : text) {
    const SHORT vk = VkKeyScanW(ch);
    if (vk != -1 && !(vk & 0x0600)) {
      // Real key strokes, so that the receiver sees virtual keys as from a keyboard.
      if (vk & 0x0100) {
        PressKeys({VK_SHIFT, LOBYTE(vk)});
      } else {
        PressKey(LOBYTE(vk));
      }
      continue;
    }
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(20ms);
  }
}

void MoveMouse(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  in.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pump(30ms);
}

void Click(int x, int y, bool right) {
  MoveMouse(x, y);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  Pump(50ms);
}

COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

std::wstring ClassName(HWND wnd) {
  wchar_t name[256] = {};
  GetClassNameW(wnd, name, 256);
  return name;
}

std::wstring WindowText(HWND wnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(wnd, text, 1024);
  return text;
}

RECT WindowRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

RECT ClientRectOnScreen(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LONG_PTR ExStyle(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_EXSTYLE); }
LONG_PTR Style(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_STYLE); }

std::optional<LayeredAttributes> GetLayered(HWND wnd) {
  LayeredAttributes a;
  if (!GetLayeredWindowAttributes(wnd, &a.key, &a.alpha, &a.flags)) return std::nullopt;
  return a;
}

int HarnessStrut() {
  wchar_t value[32] = {};
  if (!GetEnvironmentVariableW(L"ST_HARNESS_STRUT", value, 32)) return 0;
  return _wtoi(value);
}

}  // namespace e2e
