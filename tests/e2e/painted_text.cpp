/*
 * Draws a caption off screen with GDI, crops the picture to its ink, then slides it over a capture
 * of the screen area until one position agrees in every pixel. Both pictures hold their pixels row
 * by row, so one accessor serves both. The match has no tolerance: a different font, size, ink or
 * background colour makes the search fail.
 */
#include "painted_text.h"

#include <algorithm>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // row by row
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The caption as a label draws it, cut to the box around its ink.
Image Draw(const PaintedCaption& caption) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HFONT font = CreateFontW(MulDiv(-12, HarnessDpi(), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                 FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  const HGDIOBJ oldFont = SelectObject(dc, font);
  const int length = static_cast<int>(caption.text.size());
  RECT extent{0, 0, 0, 0};
  DrawTextW(dc, caption.text.c_str(), length, &extent,
            DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  // The text is drawn at (2, 2), so the four extra pixels leave a margin of two on each side for
  // glyphs that overhang the measured box.
  Image full{extent.right + 4, extent.bottom + 4, {}};
  BITMAPINFO bi{};
  // The negative height puts the top row first in memory, and 32-bit pixels leave no padding
  // between rows, so the bits can be read as one flat array.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), full.width, -full.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HBRUSH brush = CreateSolidBrush(caption.background);
  RECT all{0, 0, full.width, full.height};
  FillRect(dc, &all, brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, caption.ink);
  RECT at{2, 2, full.width, full.height};
  DrawTextW(dc, caption.text.c_str(), length, &at, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  // GDI may batch its drawing; the bits are read directly, so the batch has to be finished first.
  GdiFlush();
  const auto* quad = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < full.width * full.height; ++i) {
    full.pixels.push_back(RGB(quad[i].rgbRed, quad[i].rgbGreen, quad[i].rgbBlue));
  }
  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteObject(font);
  DeleteDC(dc);

  // The box starts inside out, so the first ink pixel sets all four sides. Right and bottom are
  // exclusive: a lone pixel at (5, 3) gives 5, 3, 6, 4. Without ink the box stays inside out and
  // the cut is empty.
  RECT ink{full.width, full.height, 0, 0};
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      if (full.At(x, y) == caption.background) continue;
      ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
             std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
    }
  }
  Image cut{std::max<int>(0, ink.right - ink.left), std::max<int>(0, ink.bottom - ink.top), {}};
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.right; ++x) cut.pixels.push_back(full.At(x, y));
  }
  return cut;
}

}  // namespace

bool ShowsCaption(const RECT& area, const PaintedCaption& caption) {
  const Image wanted = Draw(caption);
  // Empty text, or ink in the background's colour, leaves no pixels, and the anchor search below
  // would read past the end.
  if (wanted.pixels.empty()) return false;
  const Image shown{area.right - area.left, area.bottom - area.top, desktop::CaptureScreen(area)};
  // The first column holds ink, so it anchors the comparison.
  int anchor = 0;
  while (wanted.At(0, anchor) == caption.background) ++anchor;
  const COLORREF first = wanted.At(0, anchor);
  for (int top = 0; top + wanted.height <= shown.height; ++top) {
    for (int left = 0; left + wanted.width <= shown.width; ++left) {
      if (shown.At(left, top + anchor) != first) continue;
      bool same = true;
      for (int y = 0; y < wanted.height && same; ++y) {
        for (int x = 0; x < wanted.width && same; ++x) {
          same = shown.At(left + x, top + y) == wanted.At(x, y);
        }
      }
      if (same) return true;
    }
  }
  return false;
}

}  // namespace e2e
