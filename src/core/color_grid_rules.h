#pragma once
#include <array>

#include "color.h"
#include "geometry.h"

namespace st {

inline constexpr int kGridColumns = 4, kGridRows = 4;
inline constexpr int kGridCells = kGridColumns * kGridRows;

// The cells' palette, index = row * 4 + column.
extern const std::array<TColor, kGridCells> kGridColors;
// The entries of the system's 20-entry default palette that fill the cells, in cell order.
inline constexpr std::array<int, kGridCells> kGridPaletteEntries = {0,  1,  2,  3,  4,  5,
                                                                    6,  7,  12, 13, 14, 15,
                                                                    16, 17, 18, 19};

// The first cell equal to an RGB colour, -1 for none; system colours are the caller's.
int GridIndexOfColor(TColor rgb);
int GridIndexOfColor(TColor rgb, const std::array<TColor, kGridCells>& cells);

// The cell under a client point of a grid of the given size; a point outside the grid
// counts as the nearest edge cell.
int GridCellAt(int x, int y, int width, int height);

// The part of the client area that a cell covers; the cells tile it without gaps.
Rect GridCellRect(int index, int width, int height);

// The "FG" mark's colour: per channel, 0 where the cell is 128 or more, 255 otherwise.
TColor GridTextColor(TColor cell);

}  // namespace st
