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
  Pump(200ms);
}

Backdrop::~Backdrop() {
  DestroyWindow(wnd_);
  DeleteObject(brush_);
}

LRESULT CALLBACK Backdrop::Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Backdrop*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (self && msg == WM_LBUTTONDOWN) {
    self->clicks_.push_back({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace e2e
