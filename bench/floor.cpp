// The least Win32 program that does ScreenTint's visible job: one topmost, layered,
// click-through popup over the screen's width down to the work area's bottom, painted
// in the overlay's default colour at its default opacity, and a message loop. ScreenTint
// is measured against it, so it must stay this small.
#include <windows.h>

#include "floor_overlay.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const HWND wnd = floor_overlay::Create(instance, CreateSolidBrush(floor_overlay::kTint));
  if (!wnd) return 1;
  floor_overlay::Show(wnd);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
