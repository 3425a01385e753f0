#pragma once
#include <array>
#include <memory>

#include "color.h"
#include "color_grid_rules.h"
#include "component.h"
#include "unique_handle.h"

namespace st {

// A 4 x 4 grid of the default palette's colours, worked with the left mouse button:
// a press or a drag picks a cell, which then shows "FG". It is never a tab stop and
// a click never gives it the keyboard focus.
class TColorGrid : public TComponent {
 public:
  TColorGrid(TForm& owner, const desc::Component& description);
  ~TColorGrid() override;

  // The first cell equal to the colour, system colours resolved first; -1 for none.
  int IndexOfColor(TColor color) const;
  // The picked cell, -1 for none. A new grid has cell 0 picked; assigning anything
  // outside 0..15 picks none.
  int ForegroundIndex() const noexcept { return foreground_; }
  void SetForegroundIndex(int index);
  // The picked cell's colour; with none picked, cell 0's colour (black).
  TColor PickedColor() const;
  // A cell's colour, read from the system's default palette when the grid was made.
  TColor CellColor(int index) const { return cells_.at(static_cast<std::size_t>(index)); }

  // A pick by the mouse that changed the picked cell.
  TNotifyEvent OnChange;

  HWND WindowHandle() const noexcept override;
  void CreateHandle(HWND parent) override;
  void DestroyHandle() override;
  void DpiChanged() override;

 private:
  class Window;
  friend class Window;

  LRESULT Message(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  void PickAt(HWND wnd, int x, int y);
  void InvalidateCell(int index);
  void Paint(HWND wnd);
  void Render(HDC dc, int width, int height);

  using UniqueHdc = UniqueHandle<NullTraits<HDC, DeleteDC>>;

  std::array<TColor, kGridCells> cells_;
  std::array<UniqueHbrush, kGridCells> brushes_;
  int foreground_ = 0;
  bool dragging_ = false;
  // The back buffer, kept between paints; the DC goes before its bitmap.
  UniqueHbitmap buffer_;
  SIZE bufferSize_{};
  UniqueHdc bufferDc_;
  std::unique_ptr<Window> window_;
};

}  // namespace st
