#pragma once
// A plain window of the driver's own, in a known colour, to lie beneath the overlay:
// clicks through the overlay only reach Wine windows, and colour keying shows it.
#include <windows.h>

#include <vector>

namespace e2e {

class Backdrop {
 public:
  Backdrop(RECT bounds, COLORREF color);
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  HWND Handle() const noexcept { return wnd_; }
  // Client points of the left clicks it received.
  const std::vector<POINT>& Clicks() const noexcept { return clicks_; }
  // Client points it saw the pointer at with the left button held, release included.
  const std::vector<POINT>& Drags() const noexcept { return drags_; }
  // Wheel turns it received, in notches (positive away from the user).
  int WheelNotches() const noexcept { return wheel_ / WHEEL_DELTA; }

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND wnd_ = nullptr;
  HBRUSH brush_ = nullptr;
  std::vector<POINT> clicks_;
  std::vector<POINT> drags_;
  int wheel_ = 0;
};

}  // namespace e2e
