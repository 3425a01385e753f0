#include <gtest/gtest.h>

#include "driver.h"

namespace e2e {
namespace {

// Reads the hotkey label's text pixels off the screen: the label is painted, not a window.
RECT LabelInkBounds(RECT area, COLORREF ink) {
  RECT ink_bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  HDC dc = GetDC(nullptr);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (GetPixel(dc, x, y) == ink) {
        ink_bounds.left = std::min<LONG>(ink_bounds.left, x);
        ink_bounds.top = std::min<LONG>(ink_bounds.top, y);
        ink_bounds.right = std::max<LONG>(ink_bounds.right, x + 1);
        ink_bounds.bottom = std::max<LONG>(ink_bounds.bottom, y + 1);
      }
    }
  }
  ReleaseDC(nullptr, dc);
  return ink_bounds;
}

// Runs on every harness; the 30 px taskbar run (scripts/with-wine --strut 30) checks the
// published numbers too.
TEST(Geometry, CoversTheScreenWidthDownToTheWorkAreaWithTheLabelInItsCorner) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  if (const int strut = HarnessStrut()) {
    ASSERT_EQ(work.bottom, screenH - strut) << "the harness's taskbar did not reach Wine";
  } else {
    ASSERT_EQ(work.bottom, screenH);
  }

  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const RECT r = WindowRect(overlay);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, screenW);
  EXPECT_EQ(r.bottom, work.bottom);
  if (screenW == 1024 && screenH == 768 && HarnessStrut() == 30) {
    EXPECT_EQ(r.bottom - r.top, 738);
  }

  // The label's box ends 2 px inside the work area's lower right corner, so its ink
  // lies just inside that point and nowhere else near the corner.
  const COLORREF ink = GetSysColor(COLOR_BTNHIGHLIGHT);
  Pump(300ms);
  const RECT corner{work.right - 300, work.bottom - 60, work.right, work.bottom};
  const RECT inkBounds = LabelInkBounds(corner, ink);
  ASSERT_LT(inkBounds.left, inkBounds.right) << "no label text in the corner";
  EXPECT_LE(inkBounds.right, work.right - 2);
  EXPECT_GE(inkBounds.right, work.right - 2 - 8);
  EXPECT_LE(inkBounds.bottom, work.bottom - 2);
  EXPECT_GE(inkBounds.bottom, work.bottom - 2 - 6);
  EXPECT_GE(inkBounds.top, work.bottom - 2 - 14);
}

}  // namespace
}  // namespace e2e
