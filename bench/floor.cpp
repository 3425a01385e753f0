// The least Win32 program that does ScreenTint's visible job: one topmost, layered,
// click-through popup over the screen's width down to the work area's bottom, painted
// in the overlay's default colour at its default opacity, and a message loop. ScreenTint
// is measured against it, so it must stay this small.
#include <windows.h>

#include "unique_handle.h"

namespace {

// ScreenTint's defaults with no settings file: colour 10, opacity 127, key black.
constexpr COLORREF kTint = RGB(10, 0, 0);
constexpr BYTE kAlpha = 127;

LRESULT CALLBACK FloorProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const st::UniqueHbrush tint(CreateSolidBrush(kTint));
  WNDCLASSW wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = instance;
  wc.hbrBackground = tint.get();
  wc.lpszClassName = L"Floor";
  RegisterClassW(&wc);

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // A tool window: no taskbar button, as ScreenTint has none.
  const HWND wnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST |
                                       WS_EX_TOOLWINDOW,
                                   wc.lpszClassName, L"", WS_POPUP, 0, 0,
                                   GetSystemMetrics(SM_CXSCREEN), work.bottom, nullptr,
                                   nullptr, instance, nullptr);
  if (!wnd) return 1;
  SetLayeredWindowAttributes(wnd, RGB(0, 0, 0), kAlpha, LWA_ALPHA | LWA_COLORKEY);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
