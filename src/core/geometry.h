#pragma once
#include <vector>

namespace st {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct OverlayLayout {
  Rect bounds;       // the overlay window
  Point labelOrigin; // the hotkey label's top-left, in client coordinates
};

// The overlay's rule on every monitor: the monitor's full width, from its top edge
// down to the bottom of its work area.
constexpr Rect OverlayBounds(Rect monitor, Rect workArea) {
  return {monitor.left, monitor.top, monitor.right, workArea.bottom};
}

// The edges of a monitor on which a bar, such as the taskbar, hides itself until the
// pointer reaches that edge.
struct AutoHideEdges {
  bool left = false, top = false, right = false, bottom = false;
  friend constexpr bool operator==(const AutoHideEdges&, const AutoHideEdges&) = default;
};

// A topmost window over a whole monitor is taken for a full-screen program, and the
// system then keeps that monitor's auto-hidden taskbar from appearing. So where a bar
// hides on an edge, the window gives up its outermost pixel row or column there, and
// only where it reaches that edge.
constexpr Rect KeepAutoHideEdgesReachable(Rect bounds, Rect monitor, AutoHideEdges edges) {
  if (edges.left && bounds.left == monitor.left) ++bounds.left;
  if (edges.top && bounds.top == monitor.top) ++bounds.top;
  if (edges.right && bounds.right == monitor.right) --bounds.right;
  if (edges.bottom && bounds.bottom == monitor.bottom) --bounds.bottom;
  return bounds;
}

// The primary screen's overlay, whose origin is 0, 0; the label sits 2 px inside the
// work area's lower right corner.
constexpr OverlayLayout ComputeOverlayLayout(int screenWidth, Rect workArea, int labelWidth,
                                             int labelHeight) {
  return {OverlayBounds({0, 0, screenWidth, workArea.bottom}, workArea),
          {workArea.right - labelWidth - 2, workArea.bottom - labelHeight - 2}};
}

// That, giving up a pixel where a bar hides on an edge of the monitor; the label keeps
// its place on the screen, so its client origin moves back with the window's.
constexpr OverlayLayout ComputeOverlayLayout(Rect monitor, Rect workArea, AutoHideEdges edges,
                                             int labelWidth, int labelHeight) {
  OverlayLayout layout = ComputeOverlayLayout(monitor.Width(), workArea, labelWidth, labelHeight);
  const Rect bounds = KeepAutoHideEdgesReachable(layout.bounds, monitor, edges);
  layout.labelOrigin.x -= bounds.left - layout.bounds.left;
  layout.labelOrigin.y -= bounds.top - layout.bounds.top;
  layout.bounds = bounds;
  return layout;
}

struct MonitorArea {
  Rect monitor;
  Rect work;
  bool primary = false;
  AutoHideEdges autoHide{};
};

// The overlay of a monitor that is not the primary.
constexpr Rect MonitorOverlayBounds(const MonitorArea& m) {
  return KeepAutoHideEdgesReachable(OverlayBounds(m.monitor, m.work), m.monitor, m.autoHide);
}

// One overlay for each monitor but the primary, whose overlay is the main form, in the
// order the system lists them.
inline std::vector<Rect> SecondaryOverlayBounds(const std::vector<MonitorArea>& monitors) {
  std::vector<Rect> bounds;
  for (const MonitorArea& m : monitors) {
    if (!m.primary) {
      bounds.push_back(MonitorOverlayBounds(m));
    }
  }
  return bounds;
}

// The media window's outer rectangle sits 15 px inside the screen's right edge and
// 30 px above its bottom edge; the work area plays no part.
constexpr Point MediaWindowOrigin(int screenWidth, int screenHeight, int outerWidth,
                                  int outerHeight) {
  return {screenWidth - outerWidth - 15, screenHeight - outerHeight - 30};
}

// Form descriptions are written for 96 dpi.
constexpr int ScaleFrom96(int value, int dpi) {
  const long long scaled = static_cast<long long>(value) * dpi;
  // Round half away from zero, as MulDiv does.
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96);
}

// OLE extents are in hundredths of a millimetre; rounded as MulDiv rounds.
constexpr int PixelsToHimetric(int pixels, int dpi) {
  const long long scaled = static_cast<long long>(pixels) * 2540;
  return static_cast<int>(scaled >= 0 ? (scaled + dpi / 2) / dpi : (scaled - dpi / 2) / dpi);
}

}  // namespace st
