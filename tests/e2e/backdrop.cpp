#include "backdrop.h"

#include "driver.h"

namespace e2e {

Backdrop::Backdrop(RECT r, COLORREF color) : brush_(CreateSolidBrush(color)) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Backdrop::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = brush_;
  wc.lpszClassName = L"ScreenTintBackdrop";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
  RegisterClassW(&wc);
  wnd_ = CreateWindowExW(0, wc.lpszClassName, L"backdrop", WS_POPUP | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, this);
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  UpdateWindow(wnd_);
  // Up once the system finds it under its own centre and it shows there; beneath an
  // overlay that covers it, only the first holds.
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  WaitUntil([&] { return WindowFromPoint(centre) == wnd_; }, 2s);
  WaitUntil([&] { return ScreenPixel(centre.x, centre.y) == color; }, 1s);
}

Backdrop::~Backdrop() {
  DestroyWindow(wnd_);
  DeleteObject(brush_);
}

LRESULT CALLBACK Backdrop::Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Backdrop*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (self && msg == WM_LBUTTONDOWN) {
    self->clicks_.push_back(at);
    SetCapture(wnd);  // as a control does that follows a drag
  }
  if (self && ((msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON)) || msg == WM_LBUTTONUP)) {
    self->drags_.push_back(at);
    if (msg == WM_LBUTTONUP) ReleaseCapture();
  }
  if (self && msg == WM_MOUSEWHEEL) self->wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace e2e
