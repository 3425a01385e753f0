#include "geometry.h"

#include <gtest/gtest.h>

namespace st {
namespace {

struct LayoutCase {
  const char* what;
  int screenWidth;
  Rect work;
  Rect bounds;
  Point labelLowerRight;
};

TEST(OverlayLayout, CoversTheScreenWidthDownToTheWorkAreaBottom) {
  const int labelW = 144, labelH = 12;
  const LayoutCase cases[] = {
      {"no taskbar", 1024, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {1022, 766}},
      {"taskbar at the bottom", 1024, {0, 0, 1024, 738}, {0, 0, 1024, 738}, {1022, 736}},
      {"taskbar at the top is covered", 1024, {0, 30, 1024, 768}, {0, 0, 1024, 768}, {1022, 766}},
      {"taskbar on the left", 1280, {60, 0, 1280, 1024}, {0, 0, 1280, 1024}, {1278, 1022}},
      {"taskbar on the right", 1280, {0, 0, 1220, 1024}, {0, 0, 1280, 1024}, {1218, 1022}},
  };
  for (const auto& c : cases) {
    const auto layout = ComputeOverlayLayout(c.screenWidth, c.work, labelW, labelH);
    EXPECT_EQ(layout.bounds, c.bounds) << c.what;
    EXPECT_EQ(layout.labelOrigin.x + labelW, c.labelLowerRight.x) << c.what;
    EXPECT_EQ(layout.labelOrigin.y + labelH, c.labelLowerRight.y) << c.what;
  }
}

// Every monitor but the primary gets the primary's rule: its full width, from its own
// top down to its own work area's bottom, wherever it lies in the virtual screen.
TEST(OverlayLayout, EachOtherMonitorGetsTheSameRule) {
  const struct {
    const char* what;
    std::vector<MonitorArea> monitors;
    std::vector<Rect> overlays;
  } cases[] = {
      {"one monitor", {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}}, {}},
      {"a second one to the right",
       {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}, {{1024, 0, 1824, 600}, {1024, 0, 1824, 600}}},
       {{1024, 0, 1824, 600}}},
      {"to the left, with its own taskbar at the bottom",
       {{{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}}, {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}},
       {{-1280, 0, 0, 984}}},
      {"above, lower than the primary, taskbar on top covered",
       {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true}, {{200, -900, 1640, 0}, {200, -870, 1640, 0}}},
       {{200, -900, 1640, 0}}},
      {"below, taskbar on the right covered",
       {{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true}, {{0, 768, 800, 1368}, {0, 768, 740, 1368}}},
       {{0, 768, 800, 1368}}},
      {"three, primary listed second",
       {{{1024, 0, 1824, 600}, {1024, 0, 1824, 560}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, true},
        {{-640, 100, 0, 580}, {-640, 100, 0, 580}}},
       {{1024, 0, 1824, 560}, {-640, 100, 0, 580}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondaryOverlayBounds(c.monitors), c.overlays) << c.what;
    // The primary's own rule, through the form's layout, is the same function's.
    for (const MonitorArea& m : c.monitors) {
      if (!m.primary) continue;
      const auto layout = ComputeOverlayLayout(m.monitor.Width(), m.work, 10, 10);
      EXPECT_EQ(layout.bounds, OverlayBounds(m.monitor, m.work)) << c.what;
    }
  }
}

// Where a bar hides on an edge, the overlay leaves that edge's outermost pixels free,
// so that it is no full-screen window; everywhere else it keeps the exact rule.
TEST(OverlayLayout, LeavesAPixelOnEachEdgeWhereABarAutoHides) {
  const Rect monitor{1024, 0, 1824, 600};
  const struct {
    const char* what;
    Rect work;
    AutoHideEdges edges;
    Rect overlay;
  } cases[] = {
      {"no bar hides", {1024, 0, 1824, 600}, {}, {1024, 0, 1824, 600}},
      {"bottom", {1024, 0, 1824, 600}, {.bottom = true}, {1024, 0, 1824, 599}},
      {"top", {1024, 0, 1824, 600}, {.top = true}, {1024, 1, 1824, 600}},
      {"left", {1024, 0, 1824, 600}, {.left = true}, {1025, 0, 1824, 600}},
      {"right", {1024, 0, 1824, 600}, {.right = true}, {1024, 0, 1823, 600}},
      {"left and bottom", {1024, 0, 1824, 600}, {.left = true, .bottom = true}, {1025, 0, 1824, 599}},
      // A bar that stays keeps the work area short of the edge: nothing to leave there.
      {"bottom, above a bar that stays", {1024, 0, 1824, 560}, {.bottom = true}, {1024, 0, 1824, 560}},
  };
  for (const auto& c : cases) {
    const std::vector<MonitorArea> monitors{{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true},
                                            {monitor, c.work, false, c.edges}};
    EXPECT_EQ(SecondaryOverlayBounds(monitors), std::vector<Rect>{c.overlay}) << c.what;
    EXPECT_EQ(KeepAutoHideEdgesReachable(OverlayBounds(monitor, c.work), monitor, c.edges), c.overlay)
        << c.what;
  }
  // The primary's own bar hiding does not touch another monitor's overlay.
  const std::vector<MonitorArea> primaryHides{
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}, true, {.bottom = true}},
      {monitor, monitor, false, {}}};
  EXPECT_EQ(SecondaryOverlayBounds(primaryHides), std::vector<Rect>{monitor});
}

TEST(MediaWindowOrigin, SitsAboveAndInsideTheScreenCorner) {
  EXPECT_EQ(MediaWindowOrigin(1024, 768, 350, 293), (Point{659, 445}));
  EXPECT_EQ(MediaWindowOrigin(1920, 1080, 350, 293), (Point{1555, 757}));
}

TEST(ScaleFrom96, RoundsLikeMulDiv) {
  EXPECT_EQ(ScaleFrom96(-12, 96), -12);
  EXPECT_EQ(ScaleFrom96(-12, 120), -15);
  EXPECT_EQ(ScaleFrom96(527, 144), 791);  // 790.5 rounds away from zero
  EXPECT_EQ(ScaleFrom96(75, 120), 94);    // 93.75
}

// The browser control's stored extent: 500 px at 96 dpi is 13229 hundredths of a mm,
// and the same physical size at another dpi gives the same extent.
TEST(PixelsToHimetric, KeepsThePhysicalSize) {
  const struct {
    int pixels, dpi, himetric;
  } cases[] = {{500, 96, 13229}, {625, 120, 13229}, {750, 144, 13229}, {1, 96, 26}, {0, 96, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PixelsToHimetric(c.pixels, c.dpi), c.himetric) << c.pixels << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace st
