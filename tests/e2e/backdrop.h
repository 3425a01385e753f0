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

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND wnd_ = nullptr;
  HBRUSH brush_ = nullptr;
  std::vector<POINT> clicks_;
};

}  // namespace e2e
