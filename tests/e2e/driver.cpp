/*
 * Runs a copy of the program in its own process and drives and observes it from outside, through
 * window messages, synthetic input, screen pixels and memory allocated in other processes. A
 * Program copies the executable into a folder and starts it there; a sibling starts again from the
 * same folder. Helpers find its windows by process id and class, and poll with WaitUntil because
 * the other process moves at its own pace. On a traced run WaitForOverlay must succeed before
 * TracedCalls, since it records the image's address range by which the trace is filtered. The tray
 * helpers depend on the window title and classes Wine uses for its tray.
 */
#include "driver.h"

#include "app_strings.h"

#include <commctrl.h>
#include <shellapi.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace e2e {
namespace {

// Each byte becomes one wide character of the same value. The cast stops bytes from 0x80 up from
// sign-extending where char is signed: 0xE9 gives 0x00E9, not 0xFFE9. No code page is applied, so
// multi-byte text would not survive.
std::wstring Widen(const char* s) {
  std::wstring out;
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

// Program's constructor takes a file's name from after its last backslash, so a path that kept
// forward slashes would be taken whole as the name.
std::wstring ToWindowsPath(std::wstring p) {
  for (auto& c : p) {
    if (c == L'/') c = L'\\';
  }
  return p;
}

std::wstring CallTracePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"ST_CALL_TRACE", path, MAX_PATH);
  // Zero means unset or empty; a value too long for the buffer returns the size it needs, which is
  // at least MAX_PATH. On success n leaves out the terminator.
  if (n == 0 || n >= MAX_PATH) {
    throw std::runtime_error("a call trace needs ST_CALL_TRACE: run under tests/e2e/with_call_trace.sh");
  }
  return path;
}

// A trace file that does not exist yet counts as empty, so a first run starts at offset 0. The
// high half is widened before the shift: high 1 and low 5 give 4294967301.
std::uint64_t CallTraceSize() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(CallTracePath().c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Carried through EnumWindows as its LPARAM: pid goes in, the matching windows come out in
// enumeration order.
struct EnumState {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectProcessWindows(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<EnumState*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid == s->pid) s->windows.push_back(wnd);
  // TRUE keeps the enumeration going; FALSE would end the list at this window.
  return TRUE;
}
}  // namespace

std::wstring ProgramPath() { return ToWindowsPath(Widen(ST_PROGRAM)); }
std::wstring TestProgramPath() { return ToWindowsPath(Widen(ST_TEST_PROGRAM)); }
std::wstring OlderWindowsProgramPath() { return ToWindowsPath(Widen(ST_OLDER_WINDOWS_PROGRAM)); }
std::wstring CrashesProgramPath() { return ToWindowsPath(Widen(ST_CRASHES_PROGRAM)); }
std::wstring ThreadCrashesProgramPath() { return ToWindowsPath(Widen(ST_THREAD_CRASHES_PROGRAM)); }

// A file that cannot be opened yields an empty string, so callers cannot tell it from an empty
// file. Binary mode keeps the line endings as they are.
std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  std::ofstream f(path.c_str(), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open fails the write as well, so this one check covers both.
  if (!f) throw std::runtime_error("cannot write a test file");
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Everything the program may read is put in place before Start. If a step throws, ~Program does
// not run, but ownFolder_ is already built and is destroyed with its TempFolder.
Program::Program(const LaunchOptions& options) {
  ownFolder_ = std::make_unique<TempFolder>(options.folderHint);
  folder_ = ownFolder_->Path();
  const std::wstring source = options.exe.empty() ? ProgramPath() : options.exe;
  if (!CopyFileW(source.c_str(), ExePath().c_str(), FALSE)) {
    throw std::runtime_error("cannot copy the program: CopyFileW failed with error " +
                             std::to_string(GetLastError()));
  }
  if (options.ini) WriteFileBytes(IniPath(), *options.ini);
  for (const std::wstring& file : options.besideIt) {
    // "C:\t\a.dll" gives "a.dll". Without a backslash npos + 1 wraps to 0 and the whole string is
    // the name.
    const std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
    if (!CopyFileW(file.c_str(), (folder_ + L"\\" + name).c_str(), FALSE)) {
      throw std::runtime_error("cannot copy a file beside the program");
    }
  }
  Start(options);
}

// ownFolder_ stays null here, so the folder still belongs to the Program that made it. Nothing is
// copied or written: of the options only the show state and the call trace take effect.
Program::Program(const Program& sibling, const LaunchOptions& options) : folder_(sibling.folder_) {
  Start(options);
}

void Program::Start(const LaunchOptions& options) {
  STARTUPINFOW si{sizeof si};
  if (options.useShowState) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = options.showState;
  }
  // Left empty unless calls are traced; CreateProcessW then gets a null block and the program
  // inherits the driver's environment.
  std::vector<wchar_t> environment;
  if (options.traceCalls) {
    // Taken before the process exists, so that TracedCalls can skip what earlier runs left in the
    // same file. The field is optional: a start of 0 still counts as traced.
    traceStart_ = CallTraceSize();
    // Wine starts the trace where the program's environment asks for it.
    wchar_t* block = GetEnvironmentStringsW();
    // The block is a run of terminated strings closed by an empty one, hence the step of wcslen +
    // 1. An inherited WINEDEBUG is left out so that the one added below is the only one.
    for (const wchar_t* v = block; *v; v += wcslen(v) + 1) {
      if (_wcsnicmp(v, L"WINEDEBUG=", 10) != 0) environment.insert(environment.end(), v, v + wcslen(v) + 1);
    }
    FreeEnvironmentStringsW(block);
    const std::wstring relay = L"WINEDEBUG=-all,+relay";
    environment.insert(environment.end(), relay.c_str(), relay.c_str() + relay.size() + 1);
    // The extra terminator is the empty string that closes the block.
    environment.push_back(L'\0');
  }
  PROCESS_INFORMATION pi{};
  // The quotes keep a path with spaces as one argument. CreateProcessW may write into its command
  // line, so it gets this mutable buffer and not a constant.
  std::wstring cmd = L"\"" + ExePath() + L"\"";
  // The flag goes with the wide block: without it the system would read the block as ANSI text.
  if (!CreateProcessW(ExePath().c_str(), cmd.data(), nullptr, nullptr, FALSE,
                      environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : environment.data(), folder_.c_str(), &si, &pi)) {
    throw std::runtime_error("cannot start the program: CreateProcessW failed with error " +
                             std::to_string(GetLastError()));
  }
  CloseHandle(pi.hThread);
  // The open handle serves the waits, the exit code and Kill, and keeps the process id from being
  // reused while this object filters windows by it.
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

// Hidden windows match too; with several of one class, the first in enumeration order is returned.
HWND Program::FindWindowOfClass(std::wstring_view className) const {
  for (HWND w : TopLevelWindows()) {
    if (ClassName(w) == className) return w;
  }
  return nullptr;
}

HWND Program::WaitForWindow(std::wstring_view className, Ms timeout) const {
  HWND found = nullptr;
  // The predicate stores the handle as it tests it, so a timeout leaves the null of the last
  // failed search.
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
  // After a timeout found may hold a window that exists but is still hidden, which must not be
  // reported as up.
  if (!found || !IsWindowVisible(found)) return nullptr;
  // Keys sent while the program is still starting can race its first focus change, so
  // the overlay counts as up once the program waits for input.
  WaitForInputIdle(process_, 2000);
  // An imageEnd_ of 0 means the range is not known yet. A failed query leaves it so, and the next
  // call tries again.
  if (traceStart_ && imageEnd_ == 0) {
    // The first module listed is the executable.
    HMODULE image = nullptr;
    // There is room for one handle only; a process with more modules still succeeds and reports
    // the full size in needed.
    DWORD needed = 0;
    MODULEINFO info{};
    if (EnumProcessModules(process_, &image, sizeof image, &needed) && image &&
        GetModuleInformation(process_, image, &info, sizeof info)) {
      imageStart_ = reinterpret_cast<UINT_PTR>(info.lpBaseOfDll);
      imageEnd_ = imageStart_ + info.SizeOfImage;
    }
  }
  return found;
}

bool Program::Running() const {
  // A zero timeout makes this a poll: the handle is signalled once the process ends, so
  // WAIT_TIMEOUT means it still runs.
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool Program::Close(Ms timeout) {
  // Posted and not sent, so the driver is not held up while the program shuts down. Without an
  // overlay nothing is posted and this only waits for an exit.
  if (HWND overlay = FindWindowOfClass(L"TForm1")) PostMessageW(overlay, WM_CLOSE, 0, 0);
  return WaitForExit(timeout);
}

bool Program::WaitForExit(Ms timeout) {
  return WaitUntil([&] { return !Running(); }, timeout);
}

DWORD Program::ExitCode() const {
  // While the program runs the result is STILL_ACTIVE (259), so wait for the exit before comparing
  // codes.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Program::Kill() {
  TerminateProcess(process_, 99);
  // TerminateProcess only starts the termination; the wait, up to 5 s, lets the process be gone
  // before the caller goes on.
  WaitForSingleObject(process_, 5000);
}

void PressKey(WORD vk) { PressKeys({vk}); }

void TypeText(std::wstring_view text) {
  for (wchar_t ch : text) {
    const SHORT vk = VkKeyScanW(ch);
    // VkKeyScanW gives the key in the low byte and the shift state in the high one: on a US layout
    // 'A' is 0x0141, Shift with key 0x41. Characters with no key (-1), or needing Ctrl (0x0200) or
    // Alt (0x0400), take the Unicode path below.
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
    // With KEYEVENTF_UNICODE the character travels in wScan and wVk stays 0; the receiver sees
    // VK_PACKET instead of a real key.
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(20ms);
  }
}

void DoubleClick(int x, int y) {
  MoveMouse(x, y);
  INPUT in[4]{};
  // Down, up, down, up in one SendInput call, so no other input falls between them and the two
  // presses stay within the double-click time.
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_MOUSE;
    in[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
  }
  SendInput(4, in, sizeof(INPUT));
  Pump(100ms);
}

void SendMouse(DWORD flags, int data) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  // data is signed because wheel turns are: -120 keeps its bit pattern through the cast.
  in.mi.mouseData = static_cast<DWORD>(data);
  SendInput(1, &in, sizeof in);
  Pump(50ms);
}

void ClickOn(HWND target, const std::function<POINT()>& where) {
  // A window that has just appeared may still be placed by the window manager: the
  // point is taken again until the target is what lies there, as a user aims at it.
  POINT at = where();
  WaitUntil([&] {
    at = where();
    const HWND hit = WindowFromPoint(at);
    // WindowFromPoint can name a child of the target, which counts as a hit. If the wait runs out,
    // the click still goes to the last point taken.
    return hit == target || IsChild(target, hit);
  }, 2s);
  Click(at.x, at.y);
}

void ClickCentre(HWND wnd) {
  ClickOn(wnd, [wnd] {
    const RECT r = WindowRect(wnd);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  });
}

std::vector<COLORREF> CaptureScreen(const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  // The negative height makes the bitmap top-down, so pixel (x, y) is at index y * w + x. At 32
  // bits a row has no padding.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
  // GDI may batch drawing calls; the flush completes the BitBlt before the bits are read directly
  // from memory.
  GdiFlush();
  std::vector<COLORREF> pixels(static_cast<size_t>(w) * h);
  const auto* quad = static_cast<const RGBQUAD*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // RGBQUAD stores blue first and COLORREF red first. Rebuilding the value also drops the
    // reserved byte, so it compares equal to an RGB() colour.
    pixels[i] = RGB(quad[i].rgbRed, quad[i].rgbGreen, quad[i].rgbBlue);
  }
  // A bitmap must be deselected before it is deleted, so the old object goes back first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Gives screen coordinates, with right and bottom one past the last match. Only exact matches
// count, so blended edge pixels do not. With no match the bounds stay inverted, left at LONG_MAX
// and right at LONG_MIN, for which a caller must be ready.
RECT InkBounds(const RECT& area, COLORREF ink) {
  const std::vector<COLORREF> pixels = CaptureScreen(area);
  const int w = area.right - area.left;
  RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != ink) continue;
    // With area.left 100 and a width of 50, pixel 120 lies at x = 100 + 20 in the row area.top +
    // 2.
    const LONG x = area.left + static_cast<LONG>(i % w), y = area.top + static_cast<LONG>(i / w);
    bounds.left = std::min(bounds.left, x);
    bounds.top = std::min(bounds.top, y);
    bounds.right = std::max(bounds.right, x + 1);
    bounds.bottom = std::max(bounds.bottom, y + 1);
  }
  return bounds;
}

// Message-only windows do not show up in EnumWindows, so they are searched for under HWND_MESSAGE.
// Each search resumes after the last window found, passing over those of other processes.
HWND TimerWindow(const Program& app, const wchar_t* name) {
  HWND w = nullptr;
  while ((w = FindWindowExW(HWND_MESSAGE, w, L"STTimerWindow", name)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == app.Pid()) return w;
  }
  return nullptr;
}

// Judges by the usual shell rule rather than asking the taskbar: a window is listed when it is
// visible, has no owner and is not a tool window.
bool HasTaskbarButton(const Program& app) {
  for (HWND w : app.TopLevelWindows()) {
    if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER) && !(ExStyle(w) & WS_EX_TOOLWINDOW)) {
      return true;
    }
  }
  return false;
}

HWND VisibleWindowOfClass(const Program& app, std::wstring_view className) {
  for (HWND w : app.TopLevelWindows()) {
    if (IsWindowVisible(w) && ClassName(w) == className) return w;
  }
  return nullptr;
}

// Focus belongs to a thread's input state, and GetFocus would answer for the driver's own thread,
// so the state of the window's thread is queried.
HWND FocusOf(HWND windowOfThread) {
  GUITHREADINFO info{sizeof info};
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(windowOfThread, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

HWND WaitForMessageBox(const Program& app, Ms timeout) {
  HWND box = nullptr;
  // "#32770" is the class of standard dialogs in general, so another visible dialog of that class
  // in the program would match too.
  WaitUntil([&] { return (box = VisibleWindowOfClass(app, L"#32770")) != nullptr; }, timeout);
  return box;
}

std::wstring MessageBoxText(HWND box) {
  // The message is the static control with the most text; the other holds the icon.
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) != L"Static") continue;
    std::wstring t = WindowText(child);
    if (t.size() > text.size()) text = std::move(t);
  }
  return text;
}

namespace {

HWND SettledTray() {
  const HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  if (!tray || !IsWindowVisible(tray)) return nullptr;
  // The window manager places the tray once it appears: wait until it has settled.
  RECT last = WindowRect(tray);
  // Settled means six equal readings in a row, about 300 ms; a move starts the count again. After
  // 60 readings, about 3 s, the tray is returned even if it still moves.
  for (int steady = 0, tries = 0; steady < 6 && tries < 60; ++tries) {
    Pump(50ms);
    const RECT now = WindowRect(tray);
    steady = EqualRect(&now, &last) ? steady + 1 : 0;
    last = now;
  }
  return tray;
}

BOOL CALLBACK CollectTrayIcon(HWND w, LPARAM lp) {
  if (IsWindowVisible(w) && ClassName(w) == L"__winex11_tray_icon") {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  }
  return TRUE;
}

// The shell's own window of the index-th icon, left to right, if it keeps one.
HWND TrayIconWindow(HWND tray, int index) {
  std::vector<HWND> icons;
  EnumChildWindows(tray, &CollectTrayIcon, reinterpret_cast<LPARAM>(&icons));
  // Child windows are enumerated in no left-to-right order, so the index means nothing until they
  // are sorted by position.
  std::sort(icons.begin(), icons.end(),
            [](HWND a, HWND b) { return WindowRect(a).left < WindowRect(b).left; });
  return index < static_cast<int>(icons.size()) ? icons[index] : nullptr;
}

}  // namespace

namespace {

// Where the index-th icon lies now: its own window's centre, or its cell in the tray.
POINT IconPoint(HWND tray, int index, HWND icon) {
  if (icon) {
    const RECT r = WindowRect(icon);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  RECT c{};
  GetClientRect(tray, &c);
  // Icons are square cells of the tray's height, left to right.
  POINT p{c.bottom / 2 + index * c.bottom, c.bottom / 2};
  ClientToScreen(tray, &p);
  return p;
}

}  // namespace

std::optional<POINT> TrayIconCentre(int index) {
  const HWND tray = SettledTray();
  if (!tray) return std::nullopt;
  // Only a missing tray gives nullopt. An index past the last icon window still yields the point
  // of its cell.
  return IconPoint(tray, index, TrayIconWindow(tray, index));
}

std::optional<POINT> TrayIconUnderPointer(int index) {
  const HWND tray = SettledTray();
  if (!tray) return std::nullopt;
  // The window manager may still move the tray after it seemed settled: the place is
  // taken again until the icon's own window is what lies there.
  POINT at{};
  WaitUntil([&] {
    const HWND icon = TrayIconWindow(tray, index);
    at = IconPoint(tray, index, icon);
    // Without an icon window there is nothing to compare with, so the cell is accepted at once. On
    // a timeout the last point is returned.
    return !icon || WindowFromPoint(at) == icon;
  }, 3s);
  return at;
}

bool DoubleClickTrayIcon(int index) {
  const auto at = TrayIconUnderPointer(index);
  if (!at) return false;
  DoubleClick(at->x, at->y);
  return true;
}

bool TrayHasIcon(HWND owner) {
  // Modifying nothing succeeds exactly when the shell knows the icon.
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
  nid.hWnd = owner;
  // The shell knows an icon by its window and id together, so only an icon added with id 0 is
  // found.
  nid.uID = 0;
  nid.uFlags = 0;
  return Shell_NotifyIconW(NIM_MODIFY, &nid) != FALSE;
}

std::vector<TracedCall> Program::TracedCalls() const {
  if (!traceStart_) throw std::logic_error("the copy was started without a call trace");
  if (imageEnd_ == 0) throw std::logic_error("the copy's image was never seen: wait for its overlay");
  // "0138:Call user32.SetWindowDisplayAffinity(0001006e,00000011) ret=7b07c561"
  std::vector<TracedCall> calls;
  const std::string all = ReadFileBytes(CallTracePath());
  // Reads only what was written since this copy started. The min keeps substr from throwing if the
  // file is now shorter than the offset.
  std::istringstream lines(all.substr(std::min<std::size_t>(all.size(), *traceStart_)));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find(":Call ");
    if (call == std::string::npos) continue;
    const std::size_t open = line.find('(', call);
    // Searched from the end, so that a parenthesis inside a string argument does not cut the list
    // short.
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    // ":Call " is six characters long. In the line above it starts at 4, so the name runs from 10
    // up to the opening parenthesis.
    TracedCall traced{line.substr(call + 6, open - call - 6), {}, 0};
    const std::size_t ret = line.find(" ret=", close);
    if (ret != std::string::npos) traced.returnAddress = std::strtoull(line.c_str() + ret + 5, nullptr, 16);
    // Keeps the calls that return into the executable itself; those that system libraries make
    // among themselves return elsewhere. A line without " ret=" has address 0 and is dropped as
    // well.
    if (traced.returnAddress < imageStart_ || traced.returnAddress >= imageEnd_) continue;
    std::istringstream arguments(line.substr(open + 1, close - open - 1));
    for (std::string argument; std::getline(arguments, argument, ',');) {
      // A string argument follows its address: "140022560 L\"MAINICON\"".
      traced.arguments.push_back(std::strtoull(argument.c_str(), nullptr, 16));
    }
    calls.push_back(std::move(traced));
  }
  return calls;
}

HWND FindPopupMenu() {
  HWND menu = nullptr;
  // "#32768" is the system's menu class. The search is not tied to a process, so a visible menu of
  // another program would be found too.
  while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
    if (IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

std::wstring AtomLeakerPath() { return ToWindowsPath(Widen(ST_ATOM_LEAKER)); }

DWORD RunToEnd(const std::wstring& exe, Ms timeout) {
  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    throw std::runtime_error("cannot start a helper program");
  }
  CloseHandle(pi.hThread);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    // code is not read again after this, so a timeout returns STILL_ACTIVE (259) and not the 99
    // given here.
    TerminateProcess(pi.hProcess, 99);
  }
  CloseHandle(pi.hProcess);
  return code;
}

std::string IniSection() {
  // Written as byte escapes, so the file gets exactly these bytes whatever encoding the compiler
  // assumes for the source.
  return "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n";
}

std::string IniWith(std::string_view color, std::string_view av) {
  return IniSection() + "Color=" + std::string(color) + "\r\nAV=" + std::string(av) + "\r\n";
}

std::wstring LaunchRecorderPath() { return ToWindowsPath(Widen(ST_LAUNCH_RECORDER)); }

namespace {

// TTTOOLINFOW as a process of the given pointer size lays it out: a 32-bit driver
// asking a 64-bit shell must write the shell's layout, not its own.
template <typename Pointer>
struct ToolInfoLayout {
  UINT cbSize;
  UINT uFlags;
  Pointer hwnd;
  Pointer uId;
  RECT rect;
  Pointer hinst;
  Pointer lpszText;
  Pointer lParam;
  Pointer lpReserved;
};
// Two UINTs and the RECT take 24 bytes and the six pointer-sized members the rest: 24 + 6 * 4 = 48
// and 24 + 6 * 8 = 72. The last check ties the template to the real structure at the driver's own
// size.
static_assert(sizeof(ToolInfoLayout<std::uint32_t>) == 48);
static_assert(sizeof(ToolInfoLayout<std::uint64_t>) == 72);
static_assert(sizeof(ToolInfoLayout<std::uintptr_t>) == sizeof(TTTOOLINFOW));

bool IsWow64(HANDLE process) {
  BOOL wow64 = FALSE;
  return IsWow64Process(process, &wow64) && wow64;
}

// A process is 64-bit when the system is and the process is not running under WoW64.
bool Is64BitProcess(HANDLE process) {
  // A 64-bit driver proves a 64-bit system, and so does a 32-bit one running under WoW64.
  const bool system64 = sizeof(void*) == 8 || IsWow64(GetCurrentProcess());
  return system64 && !IsWow64(process);
}

// The shared block holds the structure at its start and the text at textOffset. lpszText must be
// an address in the shell's process, since the shell is the one that writes through it.
template <typename Pointer>
bool AskToolText(HWND tip, LRESULT index, HANDLE process, char* remote, size_t textOffset) {
  ToolInfoLayout<Pointer> info{};
  info.cbSize = sizeof info;
  info.lpszText = static_cast<Pointer>(reinterpret_cast<std::uintptr_t>(remote + textOffset));
  // Clears the previous answer, so that a tool that writes no text does not seem to repeat the
  // last one.
  const wchar_t none = 0;
  WriteProcessMemory(process, remote + textOffset, &none, sizeof none, nullptr);
  WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
  // The system does not marshal pointers for messages above WM_USER, so lParam has to be valid in
  // the receiving process already.
  return SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(remote)) != 0;
}

}  // namespace

std::vector<std::wstring> TrayTips() {
  std::vector<std::wstring> tips;
  const HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  if (!tray) return tips;
  DWORD shell = 0;
  GetWindowThreadProcessId(tray, &shell);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                         PROCESS_QUERY_LIMITED_INFORMATION,
                                     FALSE, shell);
  if (!process) return tips;
  const bool shell64 = Is64BitProcess(process);
  // The tooltips copy into the shell's own memory, so the request lives there too; a
  // 64-bit shell's addresses here stay below 4 GB, as VirtualAllocEx gives a 32-bit caller.
  constexpr size_t kTextOffset = 512;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  HWND tip = nullptr;
  while (remote && (tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr))) {
    DWORD owner = 0;
    GetWindowThreadProcessId(tip, &owner);
    // Tooltips of other processes share the class, but the remote address means something only in
    // the shell.
    if (owner != shell) continue;
    const LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const bool answered =
          shell64 ? AskToolText<std::uint64_t>(tip, i, process, remote, kTextOffset)
                  : AskToolText<std::uint32_t>(tip, i, process, remote, kTextOffset);
      if (!answered) continue;
      wchar_t text[80] = {};
      // Reads one character less than the buffer holds, so the zeroed last one always ends the
      // text; a tip is cut at 79 characters.
      ReadProcessMemory(process, remote + kTextOffset, text, sizeof text - sizeof(wchar_t), nullptr);
      tips.emplace_back(text);
    }
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return tips;
}

HWND OpenTrayMenu(int index, POINT* pressedAt) {
  const auto icon = TrayIconUnderPointer(index);
  if (!icon) return nullptr;
  if (pressedAt) *pressedAt = *icon;
  MoveMouse(icon->x + 40, icon->y + 40);
  Click(icon->x, icon->y, true);
  HWND menu = nullptr;
  WaitUntil([&] { return (menu = FindPopupMenu()) != nullptr; }, 3s);
  if (menu) {
    const RECT r = WindowRect(menu);
    // Parks the pointer to the right of the menu, so that it does not rest on an item.
    MoveMouse(r.right + 60, r.top);
  }
  return menu;
}

LONG_PTR ExStyle(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_EXSTYLE); }
LONG_PTR Style(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_STYLE); }

std::optional<LayeredAttributes> GetLayered(HWND wnd) {
  LayeredAttributes a;
  // The call fails for a window whose attributes were not set with SetLayeredWindowAttributes;
  // that is reported as nullopt, apart from an alpha of 0.
  if (!GetLayeredWindowAttributes(wnd, &a.key, &a.alpha, &a.flags)) return std::nullopt;
  return a;
}

int HarnessDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The receiver reads the rectangle through lParam, so it is first copied into that process. A
// failed allocation, write or send returns 0, the same as a handler that answers 0.
LRESULT SendWithRect(const Program& app, HWND wnd, UINT msg, WPARAM wParam, const RECT& rect) {
  void* const remote = VirtualAllocEx(app.Process(), nullptr, sizeof rect,
                                      MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return 0;
  DWORD_PTR result = 0;
  if (WriteProcessMemory(app.Process(), remote, &rect, sizeof rect, nullptr)) {
    // The send waits for the answer, so the block is normally free for release afterwards; the
    // limit of 5 s keeps a hung program from blocking the driver.
    SendMessageTimeoutW(wnd, msg, wParam, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                        5000, &result);
  }
  VirtualFreeEx(app.Process(), remote, 0, MEM_RELEASE);
  return static_cast<LRESULT>(result);
}

int HarnessStrut() {
  wchar_t value[32] = {};
  // Unset means no strut, and _wtoi also turns text that is not a number into 0.
  if (!GetEnvironmentVariableW(L"ST_HARNESS_STRUT", value, 32)) return 0;
  return _wtoi(value);
}

void ForgetHotKeyAtomOfKilledCopies() {
  const std::string name("ScreenHighMyHotKey");
  // A reference count has no upper bound worth trusting: stop if deleting does nothing.
  for (int i = 0; i < 1000; ++i) {
    const ATOM atom = GlobalFindAtomA(name.c_str());
    if (!atom) return;
    // Each call drops one reference, and the atom goes away with the last. An atom held three
    // times takes three rounds, and the fourth lookup finds nothing and returns.
    GlobalDeleteAtom(atom);
  }
}

}  // namespace e2e
