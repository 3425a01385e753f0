#pragma once
// The overlay that both floor programs put on the screen: ScreenTint's with no settings
// file (colour 10, opacity 127, key black), over the screen's width down to the work
// area's bottom. Kept in one place so that the two floors differ only by the browser.
#include <windows.h>

namespace floor_overlay {

constexpr COLORREF kTint = RGB(10, 0, 0);
constexpr BYTE kAlpha = 127;

inline LRESULT CALLBACK OverlayProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// Creates the overlay hidden, painted with `tint` (a brush of the default colour), which
// the window class then owns: the system deletes it with the class, so no handle object
// holds it (and the floor links no C++ exception runtime for a destructor's sake);
// nullptr when the system refuses.
inline HWND Create(HINSTANCE instance, HBRUSH tint) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = OverlayProc;
  wc.hInstance = instance;
  wc.hbrBackground = tint;
  wc.lpszClassName = L"Floor";
  RegisterClassW(&wc);

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // A tool window: no taskbar button, as ScreenTint has none.
  return CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                         wc.lpszClassName, L"", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         work.bottom, nullptr, nullptr, instance, nullptr);
}

// Sets the layered attributes and shows the overlay without taking the focus.
inline void Show(HWND wnd) {
  SetLayeredWindowAttributes(wnd, RGB(0, 0, 0), kAlpha, LWA_ALPHA | LWA_COLORKEY);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

}  // namespace floor_overlay
