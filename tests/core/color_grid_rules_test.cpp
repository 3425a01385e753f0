/*
 * Checks a sixteen-cell colour grid: exact colour lookup, the hit test from a point to a cell, the
 * rectangle of a cell, and the mark colour that contrasts with it. Literal tables drive the
 * checks, and a failure prints the row that caused it. Hit test and rectangles are also played
 * against each other pixel by pixel, so their rounding can only change together.
 */
#include "color_grid_rules.h"

#include <gtest/gtest.h>

namespace st {
namespace {

struct IndexCase {
  const char* what;
  TColor color;
  int index;
};

// Red is the low byte of a colour and blue the third, so 0x0000FF is red. The whole value must
// match: a top byte or a difference of one gives -1, not the nearest cell.
TEST(GridIndexOfColor, FindsEachNamedCellInRowOrderAndNothingElse) {
  const IndexCase cases[] = {
      {"black", 0x000000, 0},    {"maroon", 0x000080, 1},  {"green", 0x008000, 2},
      {"olive", 0x008080, 3},    {"navy", 0x800000, 4},    {"purple", 0x800080, 5},
      {"teal", 0x808000, 6},     {"silver", 0xC0C0C0, 7},  {"grey", 0x808080, 8},
      {"red", 0x0000FF, 9},      {"lime", 0x00FF00, 10},   {"yellow", 0x00FFFF, 11},
      {"blue", 0xFF0000, 12},    {"fuchsia", 0xFF00FF, 13}, {"aqua", 0xFFFF00, 14},
      {"white", 0xFFFFFF, 15},
      {"red with the overlay offset", 0x000109, -1},
      {"money green, palette entry 8", 0xC0DCC0, -1},
      {"black plus one", 0x000001, -1},
      {"unresolved system colour", clBtnFace, -1},
      {"white with a top byte", 0x01FFFFFF, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GridIndexOfColor(c.color), c.index) << c.what;
}

TEST(GridIndexOfColor, TakesTheFirstOfEqualCells) {
  std::array<TColor, kGridCells> cells = kGridColors;
  cells[3] = cells[11] = 0x123456;
  EXPECT_EQ(GridIndexOfColor(0x123456, cells), 3);
  EXPECT_EQ(GridIndexOfColor(0x008080, cells), -1);  // olive was replaced
  // The other cells keep their own index, so a duplicate elsewhere shifts nothing.
  for (int i = 0; i < kGridCells; ++i) {
    if (i != 3 && i != 11) {
      EXPECT_EQ(GridIndexOfColor(cells[i], cells), i);
    }
  }
}

struct HitCase {
  int x, y, width, height, cell;
};

// A cell is row * 4 + column: (47, 24) in 96 x 96 is column 1, row 1, so 5. With a height of 3 the
// rows start at 0, 0, 1 and 2; row 0 is empty and y = 0 falls in row 1.
TEST(GridCellAt, MapsPointsAndClampsOutsidePointsToTheNearestEdgeCell) {
  const HitCase cases[] = {
      // 96 x 96: 24-pixel cells.
      {0, 0, 96, 96, 0},       {23, 23, 96, 96, 0},     {24, 0, 96, 96, 1},
      {47, 24, 96, 96, 5},     {48, 48, 96, 96, 10},    {95, 0, 96, 96, 3},
      {0, 95, 96, 96, 12},     {95, 95, 96, 96, 15},    {71, 72, 96, 96, 14},
      // Outside: the nearest edge cell, corners included.
      {-1, -1, 96, 96, 0},     {-500, 30, 96, 96, 4},   {96, 30, 96, 96, 7},
      {5000, 5000, 96, 96, 15}, {30, -3, 96, 96, 1},    {30, 96, 96, 96, 13},
      {-7, 200, 96, 96, 12},   {200, -7, 96, 96, 3},
      // Sizes that do not divide by four: cells start at 0, 2, 5, 7 of 10.
      {1, 0, 10, 10, 0},       {2, 0, 10, 10, 1},       {4, 0, 10, 10, 1},
      {5, 0, 10, 10, 2},       {7, 0, 10, 10, 3},       {9, 9, 10, 10, 15},
      {0, 5, 10, 10, 8},       {120, 0, 121, 3, 7},     {0, 2, 121, 3, 12},
      // Rows of no height (3 pixels for 4 rows) take no points.
      // A grid with no area has only its first cell.
      {5, 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GridCellAt(c.x, c.y, c.width, c.height), c.cell)
        << "(" << c.x << "," << c.y << ") in " << c.width << "x" << c.height;
  }
}

TEST(GridCellRect, TilesTheClientAreaAndAgreesWithTheHitTest) {
  const struct {
    int width, height;
  } sizes[] = {{96, 96}, {120, 120}, {10, 10}, {97, 33}, {4, 4}, {121, 3}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    int area = 0;
    for (int i = 0; i < kGridCells; ++i) {
      const Rect r = GridCellRect(i, s.width, s.height);
      area += r.Width() * r.Height();
      const int column = i % kGridColumns;
      // Edges are compared with the neighbour's, so rounding leaves neither gap nor overlap: a
      // width of 10 gives columns of 2, 3, 2 and 3 pixels.
      EXPECT_EQ(r.left, column == 0 ? 0 : GridCellRect(i - 1, s.width, s.height).right);
      EXPECT_EQ(r.top, i < kGridColumns ? 0 : GridCellRect(i - 4, s.width, s.height).bottom);
      if (column == kGridColumns - 1) {
        EXPECT_EQ(r.right, s.width);
      }
      if (i >= kGridCells - kGridColumns) {
        EXPECT_EQ(r.bottom, s.height);
      }
    }
    EXPECT_EQ(area, s.width * s.height);
    // Each pixel must lie in the rectangle of the cell it hits, right and bottom edges excluded,
    // so an empty cell may never be hit.
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const Rect r = GridCellRect(GridCellAt(x, y, s.width, s.height), s.width, s.height);
        ASSERT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            << "(" << x << "," << y << ")";
      }
    }
  }
}

TEST(GridTextColor, ContrastsEachChannelAtHalfIntensity) {
  const struct {
    TColor cell, mark;
  } cases[] = {
      {0x000000, 0xFFFFFF}, {0x000080, 0xFFFF00}, {0x008000, 0xFF00FF}, {0x008080, 0xFF0000},
      {0x800000, 0x00FFFF}, {0x800080, 0x00FF00}, {0x808000, 0x0000FF}, {0xC0C0C0, 0x000000},
      {0x808080, 0x000000}, {0x0000FF, 0xFFFF00}, {0x00FF00, 0xFF00FF}, {0x00FFFF, 0xFF0000},
      {0xFF0000, 0x00FFFF}, {0xFF00FF, 0x00FF00}, {0xFFFF00, 0x0000FF}, {0xFFFFFF, 0x000000},
  };
  for (const auto& c : cases) EXPECT_EQ(GridTextColor(c.cell), c.mark) << std::hex << c.cell;
  // Below 128 a channel turns to 255, from 128 up to 0. The table above has no 127, so these lines
  // pin the limit from both sides.
  EXPECT_EQ(GridTextColor(MakeColor(127, 128, 0)), MakeColor(255, 0, 255));
  EXPECT_EQ(GridTextColor(MakeColor(128, 127, 255)), MakeColor(0, 255, 0));
}

}  // namespace
}  // namespace st
