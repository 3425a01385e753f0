// What the user sees through the tint, as a compositor blends it: run under one
// (scripts/with-wine --picom), where the screen reads as composited. Without one, a
// layered window is drawn opaque and every pixel shows the tint alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

struct BlendCase {
  const char* what;
  const char* color;  // as the settings file holds it
  const char* av;
  COLORREF expected;
};

bool Near(COLORREF a, COLORREF b) {
  constexpr int kTolerance = 2;  // the compositor's rounding
  return std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
}

std::string Rgb(COLORREF c) {
  return "(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + ")";
}

// Over white, a tint (r,g,b) at opacity a reads c * a / 255 + 255 * (255 - a) / 255 per
// channel. Color=10 is black as picked, painted (10,0,0).
TEST(Blend, TheTintCoversWhiteByItsOpacityAndNotAtAllThroughTheKey) {
  const BlendCase cases[] = {
      {"about half at the default opacity", "10", "127", RGB(133, 128, 128)},
      {"almost none at 1", "10", "1", RGB(254, 254, 254)},
      {"most at 200", "10", "200", RGB(63, 55, 55)},
      {"all at 255", "10", "255", RGB(10, 0, 0)},
      {"none where colour 0 paints the key", "0", "127", RGB(255, 255, 255)},
  };
  const COLORREF white = RGB(255, 255, 255);
  const POINT at{300, 300};
  Backdrop below({100, 100, 500, 400}, white);
  ASSERT_EQ(ScreenPixel(at.x, at.y), white) << "the backdrop does not show";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program app({.ini = settings_file::Bytes(c.color, c.av)});
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    COLORREF seen = 0;
    const auto readsAsExpected = [&] { return Near(seen = ScreenPixel(at.x, at.y), c.expected); };
    EXPECT_TRUE(WaitUntil(readsAsExpected, ForEmulation(3s)))
        << "read " << Rgb(seen) << ", expected " << Rgb(c.expected);
    // Until the compositor shows the overlay, the white beneath reads as the faintest
    // cases should. It shows it within 40 ms of the window, so a reading that holds
    // this long is the blend.
    Pump(ForEmulation(500ms));
    EXPECT_TRUE(readsAsExpected()) << "then read " << Rgb(seen);
  }
}

}  // namespace
}  // namespace e2e
