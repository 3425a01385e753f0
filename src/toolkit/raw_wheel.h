#pragma once
#include <windows.h>

#include "wheel_notches.h"

namespace st {

// The mouse wheel turned while the pointer is inside one rectangle of the screen, read
// from the mouse's raw input for one window, also while another program is in front.
// The raw input is asked for only while the pointer is inside: a program waiting for
// the user is not woken by the mouse elsewhere. It is the process's one registration
// for the mouse, given back at the latest when the object goes.
class TRawWheel {
 public:
  TRawWheel() = default;
  ~TRawWheel() { Stop(); }
  TRawWheel(const TRawWheel&) = delete;
  TRawWheel& operator=(const TRawWheel&) = delete;

  // Raw input for wnd until the pointer is seen outside area; a watch already running
  // takes the new area. False where the system refuses the registration.
  bool Watch(HWND wnd, const RECT& area) noexcept;
  void Stop() noexcept;
  bool Watching() const noexcept { return wnd_ != nullptr; }

  // A WM_INPUT of the watched window: the whole notches the wheel turned inside the
  // area, positive away from the user. The first input with the pointer outside ends
  // the watch. The message must still go on to DefWindowProc.
  int Read(LPARAM input) noexcept;

 private:
  HWND wnd_ = nullptr;
  RECT area_{};
  WheelNotches notches_;
};

}  // namespace st
