/*
 * Drives a colour grid inside an options form with mouse messages and reads the result back
 * through its index, its colour and the pixels on screen. The fixture turns a cell number into a
 * client point, delivers the messages there and samples the painted window. Cells are numbered row
 * by row in four columns, so cell 9 is row 2, column 1, and the palette table is the expected
 * value for both picks and pixels. The form's change counter separates picks by the user from
 * assignments in code.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "color_grid_rules.h"
#include "graphics.h"
#include "options_test_form.h"

namespace {

using testing_support::Deliver;
using testing_support::OptionsFormTest;
using testing_support::Point;

// The sixteen colours of the system's default palette, row by row.
constexpr COLORREF kCellColors[st::kGridCells] = {
    // black, maroon, green, olive
    RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
    // navy, purple, teal, silver
    RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    // grey, red, lime, yellow
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    // blue, fuchsia, aqua, white
    RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

class ColorGridTest : public OptionsFormTest {
 protected:
  HWND Grid() { return form().cgSelected.WindowHandle(); }
  RECT Client() {
    RECT r;
    GetClientRect(Grid(), &r);
    return r;
  }
  // A client rectangle starts at 0,0, so its right and bottom are the width and height that the
  // cell layout is computed from.
  POINT CentreOf(int cell) {
    const RECT c = Client();
    const st::Rect r = st::GridCellRect(cell, c.right, c.bottom);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The key state in a mouse message is that after the event: the left button is down in the press
  // and gone in the release.
  void Click(POINT p) {
    Deliver(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, Point(p.x, p.y));
    Deliver(Grid(), WM_LBUTTONUP, 0, Point(p.x, p.y));
  }
  COLORREF PixelAt(POINT p) {
    // Pending painting is done at once; without this the pixel could still show the state before
    // the last change.
    UpdateWindow(Grid());
    HDC dc = GetDC(Grid());
    const COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(Grid(), dc);
    return c;
  }
};

TEST_F(ColorGridTest, CellsHoldTheDefaultPaletteInTableOrder) {
  for (int i = 0; i < st::kGridCells; ++i) {
    EXPECT_EQ(static_cast<COLORREF>(form().cgSelected.CellColor(i)), kCellColors[i]) << "cell " << i;
  }
  EXPECT_EQ(form().cgSelected.ForegroundIndex(), 0);
}

TEST_F(ColorGridTest, FillsItsDescribedBoundsWithoutBeingATabStop) {
  const LONG_PTR style = GetWindowLongPtrW(Grid(), GWL_STYLE);
  EXPECT_FALSE(style & WS_TABSTOP);
  RECT r;
  GetWindowRect(Grid(), &r);
  // The rectangle is passed as two points and goes from screen to form client coordinates, the
  // ones the description uses before scaling.
  MapWindowPoints(nullptr, form().Handle(), reinterpret_cast<POINT*>(&r), 2);
  const auto& d = testing_support::TOptionsTestForm::Part("cgSelected");
  EXPECT_EQ(r.left, form().Scale(d.left));
  EXPECT_EQ(r.top, form().Scale(d.top));
  EXPECT_EQ(r.right - r.left, form().Scale(d.width));
  EXPECT_EQ(r.bottom - r.top, form().Scale(d.height));
}

TEST_F(ColorGridTest, ALeftClickPicksEachCellAndKeepsTheFocusAway) {
  const HWND focus = GetFocus();
  // Counting down leaves cell 0, the initial pick, for last, so the mark moves to a different cell
  // with all sixteen clicks and the change count can equal the number of cells.
  for (int i = st::kGridCells - 1; i >= 0; --i) {
    Click(CentreOf(i));
    EXPECT_EQ(form().cgSelected.ForegroundIndex(), i);
    EXPECT_EQ(static_cast<COLORREF>(form().cgSelected.PickedColor()), kCellColors[i]);
  }
  EXPECT_EQ(form().gridChanges, st::kGridCells);
  EXPECT_EQ(GetFocus(), focus) << "a click moved the focus";
  EXPECT_NE(GetFocus(), Grid());
}

TEST_F(ColorGridTest, ADragPicksTheCellUnderThePointerAndTheNearestEdgeCellOutside) {
  const RECT c = Client();
  const POINT start = CentreOf(5);
  Deliver(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, Point(start.x, start.y));
  // Capture is what lets real mouse moves beyond the grid's edge still reach it during a drag.
  EXPECT_EQ(GetCapture(), Grid());
  // Row and column are limited separately. Above the grid at the x of cell 9, column 1 is kept and
  // the row becomes 0, giving cell 1; left of it at the y of cell 9, row 2 is kept and the column
  // becomes 0, giving cell 8.
  const struct {
    int x, y, cell;
  } moves[] = {
      {CentreOf(6).x, CentreOf(6).y, 6}, {-50, -50, 0},          {c.right + 30, 10, 3},
      {10, c.bottom + 100, 12},          {c.right + 5, c.bottom + 5, 15},
      {CentreOf(9).x, -1, 1},            {-1, CentreOf(9).y, 8},
      {CentreOf(10).x, CentreOf(10).y, 10},
  };
  for (const auto& m : moves) {
    Deliver(Grid(), WM_MOUSEMOVE, MK_LBUTTON, Point(m.x, m.y));
    EXPECT_EQ(form().cgSelected.ForegroundIndex(), m.cell) << m.x << "," << m.y;
  }
  Deliver(Grid(), WM_LBUTTONUP, 0, Point(CentreOf(10).x, CentreOf(10).y));
  EXPECT_NE(GetCapture(), Grid());
  Deliver(Grid(), WM_MOUSEMOVE, 0, Point(CentreOf(2).x, CentreOf(2).y));
  EXPECT_EQ(form().cgSelected.ForegroundIndex(), 10) << "moving without the button picked";
}

TEST_F(ColorGridTest, RightAndMiddleButtonsChangeNothing) {
  Click(CentreOf(4));
  const int changes = form().gridChanges;
  const POINT p = CentreOf(9);
  const UINT presses[][2] = {{WM_RBUTTONDOWN, WM_RBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}};
  for (const auto& press : presses) {
    Deliver(Grid(), press[0], 0, Point(p.x, p.y));
    Deliver(Grid(), WM_MOUSEMOVE, 0, Point(CentreOf(11).x, CentreOf(11).y));
    Deliver(Grid(), press[1], 0, Point(p.x, p.y));
  }
  EXPECT_EQ(form().cgSelected.ForegroundIndex(), 4);
  EXPECT_EQ(form().gridChanges, changes);
  // Index and counter could be right while a mark was painted anyway, so the pressed cell's own
  // pixel is checked too.
  EXPECT_EQ(PixelAt(CentreOf(9)), RGB(255, 0, 0)) << "red stays unmarked";
}

TEST_F(ColorGridTest, IndexOfColorResolvesSystemColoursFirst) {
  int found = 0;
  for (int index = 0; index <= COLOR_MENUBAR; ++index) {
    const st::TColor system = st::clSystemColorBase | index;
    // The expected cell comes from the resolved colour and is -1 where the current scheme's colour
    // is not in the palette, so the test holds under any scheme.
    const int expected = st::GridIndexOfColor(static_cast<st::TColor>(GetSysColor(index)));
    EXPECT_EQ(form().cgSelected.IndexOfColor(system), expected) << "system colour " << index;
    if (expected >= 0) ++found;
  }
  EXPECT_GT(found, 0) << "no system colour matched a cell; the check proved nothing";
  // The low byte is red: 0x0000FF is pure red, cell 9, while 0x000109 is red 9 with green 1 and
  // matches no cell, as only exact colours count.
  EXPECT_EQ(form().cgSelected.IndexOfColor(0x0000FF), 9);
  EXPECT_EQ(form().cgSelected.IndexOfColor(0x000109), -1);
}

TEST_F(ColorGridTest, ForegroundIndexMovesTheMarkAndNoneFallsBackToBlack) {
  auto& grid = form().cgSelected;
  grid.SetForegroundIndex(9);
  EXPECT_EQ(grid.PickedColor(), 0x0000FF);
  // -1 and 16 lie just outside the valid 0 to 15. Whatever the number, -1 is what is stored, and
  // the index alone tells this state from a pick of cell 0, which is black as well.
  for (const int outside : {-1, 16, -7, 1000}) {
    grid.SetForegroundIndex(outside);
    EXPECT_EQ(grid.ForegroundIndex(), -1) << outside;
    EXPECT_EQ(grid.PickedColor(), st::clBlack);
  }
  EXPECT_EQ(form().gridChanges, 0) << "assignment is not a pick by the user";
}

TEST_F(ColorGridTest, ThePickedCellShowsFGInItsContrastColour) {
  auto& grid = form().cgSelected;
  const RECT c = Client();
  for (const int cell : {0, 7, 9, 15}) {
    grid.SetForegroundIndex(cell);
    const st::Rect r = st::GridCellRect(cell, c.right, c.bottom);
    // Count pixels of the mark's colour in the cell's middle half, where the text sits.
    UpdateWindow(Grid());
    HDC dc = GetDC(Grid());
    const auto mark = static_cast<COLORREF>(st::GridTextColor(static_cast<st::TColor>(kCellColors[cell])));
    int markPixels = 0, otherCells = 0;
    // In a cell 40 pixels square this scans rows 10 to 29 and columns 5 to 34, which keeps the
    // cell's border out of the count.
    for (int y = r.top + r.Height() / 4; y < r.bottom - r.Height() / 4; ++y) {
      for (int x = r.left + r.Width() / 8; x < r.right - r.Width() / 8; ++x) {
        if (GetPixel(dc, x, y) == mark) ++markPixels;
      }
    }
    // Other cells carry no mark.
    for (int other = 0; other < st::kGridCells; ++other) {
      if (other == cell) continue;
      const st::Rect o = st::GridCellRect(other, c.right, c.bottom);
      // A pixel that cannot be read comes back as CLR_INVALID, which equals no palette colour and
      // so counts as a failure here.
      const COLORREF middle = GetPixel(dc, (o.left + o.right) / 2, (o.top + o.bottom) / 2);
      if (middle != kCellColors[other]) ++otherCells;
    }
    ReleaseDC(Grid(), dc);
    // Smoothed letter edges are blends and do not match the mark's colour exactly, so only a few
    // pure pixels are required.
    EXPECT_GT(markPixels, 4) << "no FG in cell " << cell;
    EXPECT_EQ(otherCells, 0) << "cell " << cell;
  }
}

}  // namespace
