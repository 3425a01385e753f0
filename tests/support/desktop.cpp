/*
 * Drives the desktop as a user would, with injected keys and mouse, and reads back windows,
 * rectangles and pixels. Waiting runs through WaitUntil, which calls Pump between tries, so the
 * calling thread's own windows keep getting their messages while it waits. The input functions
 * also end in Pump, to give the injected events time to arrive. Window lookups hand a caller's
 * predicate to the system's enumeration.
 */
#include "desktop.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

// Without KEYEVENTF_SCANCODE the virtual key decides which key is meant; the scan code only
// travels along for programs that read it.
INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

// The predicate is tried before the clock is read, so it runs at least once even with a zero
// timeout, and once more after the last pump. The call can overrun the timeout by about a step and
// the predicate's own time.
bool WaitUntil(const std::function<bool()>& predicate, Ms timeout, Ms step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump(step);
  }
}

// Returns full paths in the order the file system gives them, and an empty list for a missing
// folder or no match.
std::vector<std::wstring> FilesIn(const std::wstring& folder, std::wstring_view pattern) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW((folder + L"\\" + std::wstring(pattern)).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    found.push_back(folder + L"\\" + fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return found;
}

Ms ForEmulation(Ms timeout) {
  // Worked out on the first call and kept: a later change of the variable has no effect. Only a
  // 32-bit build can count as emulated; 10 s then becomes 30 s.
  static const bool emulated = [] {
    wchar_t mode[16] = {};
    return sizeof(void*) == 4 && GetEnvironmentVariableW(L"ST_X86_MODE", mode, 16) &&
           std::wstring_view(mode) == L"emulated";
  }();
  return emulated ? timeout * 3 : timeout;
}

// Drains the queue at least once, even for a zero duration.
void Pump(Ms duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The cast cuts to whole milliseconds, so a remainder below one ends the pump instead of
    // spinning on zero waits.
    const auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Wakes early when a message comes in, and sleeps at most 10 ms at a time.
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                              QS_ALLINPUT);
  } while (std::chrono::steady_clock::now() < end);
}

TempFolder::TempFolder(std::wstring_view hint) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static unsigned counter = 0;
  for (;;) {
    // The counter changes on every try, so a name that is already taken leads to a new one; any
    // other error throws.
    path_ = std::wstring(base) + std::wstring(hint) + L"-" +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) +
            L"-" + std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temp folder");
  }
}

TempFolder::~TempFolder() {
  // SHFileOperation wants a double-NUL-terminated list.
  std::wstring from = path_;
  // This is the first NUL; c_str() supplies the second.
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

// Keys go down in the given order and up in reverse, for at most three attempts. The chord needs
// at least one key, since the check steps back from its end; with just one key there is nothing to
// check and the first attempt counts.
void PressKeys(std::initializer_list<WORD> chord) {
  std::vector<INPUT> down, up;
  for (WORD vk : chord) down.push_back(KeyInput(vk, false));
  for (auto it = std::rbegin(chord); it != std::rend(chord); ++it) up.push_back(KeyInput(*it, true));
  // When a Wine window takes the X focus, Wine lets go of every modifier that X holds
  // up, as injected ones are: a chord cut in two that way reaches no one as a chord.
  // The keys before the last, still down after it went down, prove it was whole. (The
  // last is not asked: a hotkey's key may never count as down.)
  for (int attempt = 0; attempt < 3; ++attempt) {
    // One call for all the keys keeps other input from slipping in between them.
    SendInput(static_cast<UINT>(down.size()), down.data(), sizeof(INPUT));
    const bool whole = std::all_of(chord.begin(), chord.end() - 1,
                                   [](WORD vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; });
    // Released even after a broken chord, so that no key stays down into the next attempt.
    SendInput(static_cast<UINT>(up.size()), up.data(), sizeof(INPUT));
    Pump(50ms);
    if (whole) return;
  }
}

void MoveMouse(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates divide the primary screen into 65536 steps, and the added 1 makes up for
  // rounding down. At 1920 pixels, x = 100 gives 3413 + 1; 3414 maps back to 100.02, while 3413
  // would give 99.99, the pixel before.
  in.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  in.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pump(30ms);
}

// True only once the system reports exactly this point; ten failed attempts take about 1.8 s.
bool MovePointerTo(int x, int y) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Only SetCursorPos warps X's pointer, and only to a place that differs from
    // Wine's record: come from beside.
    MoveMouse(x + 1, y);
    SetCursorPos(x, y);
    // Wine asks X where the pointer is once its own record is 100 ms old.
    Pump(150ms);
    POINT now{};
    if (GetCursorPos(&now) && now.x == x && now.y == y) return true;
  }
  return false;
}

void Click(int x, int y, bool right) {
  MoveMouse(x, y);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  // No move flag is set, so both events act where MoveMouse left the pointer.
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

DWORD ProcessOf(HWND wnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  return pid;
}

namespace {

struct TopWindowSearch {
  // Borrowed from the caller of TopWindow, which outlives the search because EnumWindows returns
  // only when it is done.
  const std::function<bool(HWND)>* accept;
  HWND found = nullptr;
};

BOOL CALLBACK AcceptTopWindow(HWND wnd, LPARAM lp) {
  auto* search = reinterpret_cast<TopWindowSearch*>(lp);
  if (!(*search->accept)(wnd)) return TRUE;
  search->found = wnd;
  // FALSE ends the enumeration, so the first accepted window wins.
  return FALSE;
}

}  // namespace

HWND TopWindow(const std::function<bool(HWND)>& accept) {
  TopWindowSearch search{&accept};
  EnumWindows(&AcceptTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring ClassName(HWND wnd) {
  wchar_t name[256] = {};
  GetClassNameW(wnd, name, 256);
  return name;
}

// Text beyond 1023 characters is cut off.
std::wstring WindowText(HWND wnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(wnd, text, 1024);
  return text;
}

std::string Printable(const std::wstring& text) {
  std::string out;
  // Replaces each UTF-16 unit, so a character made of a surrogate pair becomes two question marks.
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

RECT WindowRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

RECT ClientRect(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  return r;
}

RECT RectInParent(HWND child) {
  RECT r = WindowRect(child);
  // The rectangle is mapped as two points; a null source window means screen coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT SuggestedRect(HWND wnd, int left, int top, int clientWidth, int clientHeight) {
  const RECT outer = WindowRect(wnd), client = ClientRect(wnd);
  // A client rectangle starts at 0,0, so its right and bottom are its size, and outer minus client
  // is the frame. With an outer width of 816 and a client width of 800, a wanted 1000 at left 10
  // gives right = 1026.
  return {left, top, left + clientWidth + (outer.right - outer.left) - client.right,
          top + clientHeight + (outer.bottom - outer.top) - client.bottom};
}

RECT ClientRectOnScreen(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace desktop
