/*
 * Reads colours off the screen and works out window rectangles in screen, client and parent
 * coordinates. CaptureScreen copies an area into a bitmap whose memory it can read directly, and
 * InkBounds searches that copy for one colour. The rectangle helpers start from a zeroed RECT, so
 * a failed query yields an empty one.
 */
#include "screen.h"

#include <algorithm>
#include <climits>

namespace desktop {

// Gives CLR_INVALID for a point outside the screen.
COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

std::vector<COLORREF> CaptureScreen(const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  // The negative height puts the top row first. At 32 bits a pixel rows have no padding, so pixel
  // (x, y) lies at y * w + x.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
  // GDI may still hold the copy in its batch; the bits must not be read before it is flushed.
  GdiFlush();
  std::vector<COLORREF> pixels(static_cast<size_t>(w) * h);
  const auto* quad = static_cast<const RGBQUAD*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = RGB(quad[i].rgbRed, quad[i].rgbGreen, quad[i].rgbBlue);
  }
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

RECT InkBounds(const RECT& area, COLORREF ink) {
  const std::vector<COLORREF> pixels = CaptureScreen(area);
  const int w = area.right - area.left;
  // Starts inside out so that the first match sets all four sides. Without a match it is returned
  // like this, with left greater than right.
  RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != ink) continue;
    // With area.left 10, area.top 20 and w 5, index 7 is x 12, y 21. Right and bottom lie one past
    // the ink, so that pixel alone gives 12, 21, 13, 22.
    const LONG x = area.left + static_cast<LONG>(i % w), y = area.top + static_cast<LONG>(i / w);
    bounds.left = std::min(bounds.left, x);
    bounds.top = std::min(bounds.top, y);
    bounds.right = std::max(bounds.right, x + 1);
    bounds.bottom = std::max(bounds.bottom, y + 1);
  }
  return bounds;
}

RECT WindowRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

RECT ClientRect(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  return r;
}

RECT ClientRectOnScreen(HWND wnd) {
  RECT r = ClientRect(wnd);
  // The RECT is passed as its two corner points, both mapped in one call.
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT RectInParent(HWND child) {
  RECT r = WindowRect(child);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Adds the window's present frame to the wanted client size. With an outer width of 816 and a
// client width of 800, a client width of 400 at left 10 gives right = 10 + 400 + 816 - 800 = 426.
RECT SuggestedRect(HWND wnd, int left, int top, int clientWidth, int clientHeight) {
  const RECT outer = WindowRect(wnd), client = ClientRect(wnd);
  return {left, top, left + clientWidth + (outer.right - outer.left) - client.right,
          top + clientHeight + (outer.bottom - outer.top) - client.bottom};
}

}  // namespace desktop
