#include <gtest/gtest.h>

#include "driver.h"
#include "geometry.h"

namespace e2e {
namespace {

// Runs on every harness. On the default one the work area is the whole screen, so a
// bottom edge taken from the screen would pass there too: only the run with a 30 px
// taskbar (e2e.*.Geometry.WithABottomTaskbar, scripts/with-wine --strut 30) proves that
// the overlay stops at the work area's bottom, and checks the published numbers.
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
  // lies just inside that point and nowhere else near the corner; its font is the
  // screen's DPI's.
  const COLORREF ink = GetSysColor(COLOR_BTNHIGHLIGHT);
  const auto px = [](int value96) { return st::ScaleFrom96(value96, HarnessDpi()); };
  const RECT corner{work.right - px(300), work.bottom - px(60), work.right, work.bottom};
  RECT inkBounds{};
  WaitUntil([&] {  // painted a moment after the overlay shows
    inkBounds = InkBounds(corner, ink);
    return inkBounds.left < inkBounds.right;
  }, 3s);
  ASSERT_LT(inkBounds.left, inkBounds.right) << "no label text in the corner";
  EXPECT_LE(inkBounds.right, work.right - 2);
  EXPECT_GE(inkBounds.right, work.right - 2 - px(8));
  EXPECT_LE(inkBounds.bottom, work.bottom - 2);
  EXPECT_GE(inkBounds.bottom, work.bottom - 2 - px(6));
  EXPECT_GE(inkBounds.top, work.bottom - 2 - px(14));
  EXPECT_GE(inkBounds.bottom - inkBounds.top, px(8)) << "a font smaller than the DPI's";
  EXPECT_GE(inkBounds.right - inkBounds.left, px(100)) << "a font smaller than the DPI's";
}

}  // namespace
}  // namespace e2e
