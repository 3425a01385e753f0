#pragma once
// Working the desktop from outside, as a user does: waiting, input, fresh folders, and
// what the screen and windows show. Shared by the end-to-end driver and the measuring
// driver, and built wherever either is.
#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Polls, handling this thread's messages in between, until the predicate holds or the
// time is up; returns the last answer.
bool WaitUntil(const std::function<bool()>& predicate, Ms timeout = 5s, Ms step = 20ms);
// A time limit for something that must happen, widened where this 32-bit program and
// those it starts run under emulation (ST_X86_MODE=emulated), which takes some
// starts several times longer. Limits for what must *not* happen are left alone.
Ms ForEmulation(Ms timeout);
// Handles this thread's messages for a while.
void Pump(Ms duration);

// The full paths of the files in a folder whose names match a pattern such as L"*.dmp".
std::vector<std::wstring> FilesIn(const std::wstring& folder, std::wstring_view pattern);

// A fresh folder under the temporary directory, removed with all it holds.
class TempFolder {
 public:
  explicit TempFolder(std::wstring_view nameHint = L"st");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const noexcept { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

 private:
  std::wstring path_;
};

// Input through SendInput.
void PressKeys(std::initializer_list<WORD> chord);  // down in order, up in reverse
void MoveMouse(int x, int y);
// Wine records an injected move at once, but X's pointer does not follow it, and a
// program that reads the cursor once Wine's record is 100 ms old gets X's. Moves both
// until they agree; false if they never do, as while a foreground window covering the
// whole screen has Wine hold the X pointer.
bool MovePointerTo(int x, int y);
void Click(int x, int y, bool right = false);

// Screen contents as composited.
COLORREF ScreenPixel(int x, int y);

std::wstring ClassName(HWND wnd);
std::wstring WindowText(HWND wnd);
// The process a window belongs to.
DWORD ProcessOf(HWND wnd);
// The first top-level window, front to back, that the predicate accepts; null if none.
HWND TopWindow(const std::function<bool(HWND)>& accept);
// For a test's printed output: ASCII kept, anything else shown as '?'.
std::string Printable(const std::wstring& text);
RECT WindowRect(HWND wnd);
RECT ClientRectOnScreen(HWND wnd);
RECT ClientRect(HWND wnd);
// A child window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
// The rectangle the system would suggest with WM_DPICHANGED for a client area of that
// size, with the window's frame as it is.
RECT SuggestedRect(HWND wnd, int left, int top, int clientWidth, int clientHeight);

}  // namespace desktop
