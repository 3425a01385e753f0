/*
 * Maps between points, cells and colours of the grid. Hit testing and cell rectangles share one
 * band-edge formula, so a point inside the grid lies in its cell's rectangle.
 */
#include "color_grid_rules.h"

namespace st {
namespace {

// Where band i of count equal bands across extent pixels starts.
int BandStart(int i, int extent, int count) {
  // Widened before multiplying so that a large extent does not overflow; 10 pixels in 4 bands
  // start at 0, 2, 5 and 7.
  return static_cast<int>(static_cast<long long>(i) * extent / count);
}

int BandAt(int v, int extent, int count) {
  // Compares with the real starts, since 2 * 4 / 10 would put pixel 2 in band 0 although band 1
  // starts there. A negative v stays in band 0, and one past the end stops at the last band.
  int band = 0;
  while (band + 1 < count && v >= BandStart(band + 1, extent, count)) ++band;
  return band;
}

int Contrast(int channel) { return channel >= 128 ? 0 : 255; }

}  // namespace

const std::array<TColor, kGridCells> kGridColors = {
    0x000000, 0x000080, 0x008000, 0x008080,  // black, maroon, green, olive
    0x800000, 0x800080, 0x808000, 0xC0C0C0,  // navy, purple, teal, silver
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,  // grey, red, lime, yellow
    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,  // blue, fuchsia, aqua, white
};

int GridIndexOfColor(TColor rgb) { return GridIndexOfColor(rgb, kGridColors); }

int GridIndexOfColor(TColor rgb, const std::array<TColor, kGridCells>& cells) {
  for (int i = 0; i < kGridCells; ++i) {
    if (cells[i] == rgb) return i;
  }
  return -1;
}

int GridCellAt(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return BandAt(y, height, kGridRows) * kGridColumns + BandAt(x, width, kGridColumns);
}

Rect GridCellRect(int index, int width, int height) {
  const int column = index % kGridColumns, row = index / kGridColumns;
  return {BandStart(column, width, kGridColumns), BandStart(row, height, kGridRows),
          BandStart(column + 1, width, kGridColumns), BandStart(row + 1, height, kGridRows)};
}

TColor GridTextColor(TColor cell) {
  return MakeColor(Contrast(RedOf(cell)), Contrast(GreenOf(cell)), Contrast(BlueOf(cell)));
}

}  // namespace st
