#pragma once
// The few things the measuring driver does on the desktop: a fresh folder per program,
// input as a user makes it, and what the screen and windows show. Kept apart from the
// end-to-end test driver so that the benchmark builds wherever the product does.
#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bench {

using Ms = std::chrono::milliseconds;

// Polls, handling this thread's messages in between, until the predicate holds or the
// time is up; returns the last answer.
bool WaitUntil(const std::function<bool()>& predicate, Ms timeout, Ms step = Ms(20));
void Pump(Ms duration);

// A fresh folder under the temporary directory, removed with all it holds.
class TempFolder {
 public:
  explicit TempFolder(std::wstring_view nameHint);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const noexcept { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

 private:
  std::wstring path_;
};

void PressKeys(std::initializer_list<WORD> chord);  // down in order, up in reverse
void MoveMouse(int x, int y);
void Click(int x, int y);

COLORREF ScreenPixel(int x, int y);
std::wstring ClassName(HWND wnd);
std::wstring WindowText(HWND wnd);
RECT WindowRect(HWND wnd);
RECT ClientRectOnScreen(HWND wnd);

}  // namespace bench
