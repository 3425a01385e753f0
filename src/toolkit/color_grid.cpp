/*
 * Shows palette colours as cells in a child window and lets the left mouse button pick one. The
 * constructor fixes the colours and makes a brush for each; the nested window hands its messages
 * to Message, which paints or turns a mouse position into a cell index. A changed index only
 * invalidates the cells concerned, and the next WM_PAINT draws the grid into a kept bitmap and
 * copies out the part needing it. Colours, brushes and the picked index belong to the component,
 * so they outlast the window.
 */
#include "color_grid.h"

#include "control.h"
#include "exceptions.h"
#include "form.h"
#include "graphics.h"
#include "rect.h"
#include "window_base.h"

namespace st {
namespace {

constexpr wchar_t kGridClass[] = L"TColorGrid";
constexpr int kDefaultPaletteSize = 20;

// Falls back to kGridColors unless all 20 entries were read, so a partial read never mixes palette
// entries with zeroed ones.
std::array<TColor, kGridCells> ReadDefaultPalette() {
  PALETTEENTRY entries[kDefaultPaletteSize] = {};
  const auto palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  if (!palette || GetPaletteEntries(palette, 0, kDefaultPaletteSize, entries) !=
                      static_cast<UINT>(kDefaultPaletteSize)) {
    return kGridColors;
  }
  std::array<TColor, kGridCells> cells{};
  for (int i = 0; i < kGridCells; ++i) {
    const PALETTEENTRY& e = entries[kGridPaletteEntries[i]];
    cells[i] = MakeColor(e.peRed, e.peGreen, e.peBlue);
  }
  return cells;
}

}  // namespace

class TColorGrid::Window : public TWindowBase {
 public:
  explicit Window(TColorGrid& grid) : grid_(grid) { RegisterWindowClass(kGridClass); }

  void Create(HWND parent, const RECT& r, int id) {
    // Not a tab stop; a group of its own, so arrow keys on the buttons never reach it.
    CreateAttachedWindow(0, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_GROUP, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
  }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    bool handled = false;
    // handled comes back false for messages the grid merely observes, such as WM_CAPTURECHANGED,
    // so the default procedure still gets them.
    const LRESULT result = grid_.Message(WindowHandle(), msg, wParam, lParam, handled);
    return handled ? result : DefaultProc(msg, wParam, lParam);
  }

 private:
  TColorGrid& grid_;
};

TColorGrid::TColorGrid(TForm& owner, const desc::Component& d)
    : TComponent(owner, d), cells_(ReadDefaultPalette()) {
  for (int i = 0; i < kGridCells; ++i) {
    // Made once, since cells_ does not change after construction; Render only borrows the brushes.
    brushes_[i].reset(Win32Check(CreateSolidBrush(static_cast<COLORREF>(cells_[i]))));
  }
}

TColorGrid::~TColorGrid() { DestroyHandle(); }

HWND TColorGrid::WindowHandle() const noexcept {
  return window_ ? window_->WindowHandle() : nullptr;
}

void TColorGrid::CreateHandle(HWND parent) {
  window_ = std::make_unique<Window>(*this);
  window_->Create(parent, ScaledBounds(*this), ControlIdOf(*this));
}

// Its cells divide its client area, so they follow its size.
void TColorGrid::DpiChanged() {
  if (window_) FitControlToDpi(window_->WindowHandle(), *this);
}

void TColorGrid::DestroyHandle() {
  window_.reset();
  // A drag cut short here would otherwise go on in the next window, whose first WM_MOUSEMOVE would
  // pick a cell with no button pressed.
  dragging_ = false;
}

int TColorGrid::IndexOfColor(TColor color) const {
  return GridIndexOfColor(static_cast<TColor>(ColorToRGB(color)), cells_);
}

void TColorGrid::SetForegroundIndex(int index) {
  // Normalised before the comparison, so passing 16 while nothing is picked counts as no change.
  if (index < 0 || index >= kGridCells) index = -1;
  if (index == foreground_) return;
  // Both the old and the new cell need painting, as one loses its "FG" and the other gains it;
  // InvalidateCell ignores -1.
  InvalidateCell(foreground_);
  foreground_ = index;
  InvalidateCell(foreground_);
}

TColor TColorGrid::PickedColor() const { return cells_[foreground_ < 0 ? 0 : foreground_]; }

void TColorGrid::InvalidateCell(int index) {
  const HWND wnd = WindowHandle();
  if (!wnd || index < 0) return;
  RECT client;
  GetClientRect(wnd, &client);
  const RECT r = ToRECT(GridCellRect(index, client.right, client.bottom));
  InvalidateRect(wnd, &r, FALSE);
}

// OnChange runs only when the index changes, so a drag within one cell reports once.
// SetForegroundIndex does not raise it, so assignments from code stay silent.
void TColorGrid::PickAt(HWND wnd, int x, int y) {
  RECT client;
  GetClientRect(wnd, &client);
  const int index = GridCellAt(x, y, client.right, client.bottom);
  if (index == foreground_) return;
  SetForegroundIndex(index);
  if (OnChange) OnChange(this);
}

LRESULT TColorGrid::Message(HWND wnd, UINT msg, WPARAM, LPARAM lParam, bool& handled) {
  // Under capture a drag can go left of or above the window, so the coordinates are signed: 0xFFFF
  // means -1, not 65535.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  handled = true;
  switch (msg) {
    case WM_ERASEBKGND:
      // Claims the erase without drawing, so the background is not wiped just before Paint draws
      // over it, which would flicker.
      return 1;
    case WM_PAINT:
      Paint(wnd);
      return 0;
    case WM_LBUTTONDOWN:
      // The focus stays where it is: the grid is worked by the mouse alone.
      dragging_ = true;
      // Capture keeps the moves and the release coming here once the pointer has left the window.
      SetCapture(wnd);
      PickAt(wnd, x, y);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) PickAt(wnd, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back into this method
        // before it returns.
        dragging_ = false;
        if (GetCapture() == wnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // The drag ends without a button release here. Leaving handled false lets default processing
      // run, which for WM_CANCELMODE gives up the capture.
      dragging_ = false;
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

void TColorGrid::Paint(HWND wnd) {
  PaintDC dc(wnd);
  RECT client;
  GetClientRect(wnd, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  if (!bufferDc_ || bufferSize_.cx != client.right || bufferSize_.cy != client.bottom) {
    // The old DC goes first: a bitmap cannot be deleted while it is selected into one.
    bufferDc_.reset();
    // Compatible with the window's DC, not the memory DC, which starts with a monochrome bitmap
    // and would yield another.
    buffer_.reset(CreateCompatibleBitmap(dc.get(), client.right, client.bottom));
    bufferDc_.reset(CreateCompatibleDC(dc.get()));
    if (!buffer_ || !bufferDc_) {
      // Without a back buffer the grid still paints, straight onto the window.
      bufferDc_.reset();
      buffer_.reset();
      Render(dc.get(), client.right, client.bottom);
      return;
    }
    SelectObject(bufferDc_.get(), buffer_.get());
    bufferSize_ = {client.right, client.bottom};
  }
  Render(bufferDc_.get(), client.right, client.bottom);
  const RECT& p = dc.rcPaint();
  BitBlt(dc.get(), p.left, p.top, p.right - p.left, p.bottom - p.top, bufferDc_.get(), p.left,
         p.top, SRCCOPY);
}

void TColorGrid::Render(HDC dc, int width, int height) {
  for (int i = 0; i < kGridCells; ++i) {
    const RECT cell = ToRECT(GridCellRect(i, width, height));
    RECT inner = cell;
    // BF_ADJUST shrinks inner to what the edge leaves free, so the fill does not cover the border.
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &inner, brushes_[i].get());
    if (i != foreground_) continue;
    SelectObjectGuard font(dc, Owner().Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(GridTextColor(cells_[i])));
    RECT text = cell;
    DrawTextW(dc, L"FG", 2, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

}  // namespace st
