#pragma once
// What the screen shows, as composited, and where windows lie on it.
#include <windows.h>

#include <vector>

namespace desktop {

COLORREF ScreenPixel(int x, int y);
// A screen area, row by row.
std::vector<COLORREF> CaptureScreen(const RECT& area);
// The bounds of the pixels of one colour within an area (empty when there are none),
// such as text that is painted rather than a window.
RECT InkBounds(const RECT& area, COLORREF ink);

RECT WindowRect(HWND wnd);
RECT ClientRect(HWND wnd);
RECT ClientRectOnScreen(HWND wnd);
// A child window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
// The rectangle the system would suggest with WM_DPICHANGED for a client area of that
// size, with the window's frame as it is.
RECT SuggestedRect(HWND wnd, int left, int top, int clientWidth, int clientHeight);

}  // namespace desktop
