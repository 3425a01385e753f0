/*
 * Keeps a caption's rectangle, scaled from the description by the form, and draws the text there
 * when asked to paint. Construction and a DPI change run the same layout. A move changes one
 * coordinate and marks both the old and the new place for repainting.
 */
#include "label.h"

#include "form.h"
#include "graphics.h"

namespace st {

TLabel::TLabel(TForm& owner, const desc::Component& d)
    : TComponent(owner, d),
      caption_(d.caption),
      fontColor_(d.font ? d.font->color : owner.Description().font.color) {
  LayOut();
}

void TLabel::LayOut() {
  const desc::Component& d = Description();
  const TForm& form = Owner();
  left_ = form.Scale(d.left);
  top_ = form.Scale(d.top);
  width_ = form.Scale(d.width);
  height_ = form.Scale(d.height);
  if (d.font) ownFont_ = CreateDescribedFont(*d.font, form.Dpi());
  // Comes last: it measures with the font chosen just above and replaces the described width and
  // height.
  if (d.autoSize) AutoSizeToCaption();
}

// Placed where the description puts it, as at creation; a form that moved it places it
// again.
void TLabel::DpiChanged() {
  // The old rectangle is marked before the layout overwrites it, or the old text could stay on
  // screen.
  Invalidate();
  LayOut();
  Invalidate();
}

HFONT TLabel::Font() const noexcept { return ownFont_ ? ownFont_.get() : Owner().Font(); }

void TLabel::AutoSizeToCaption() {
  WindowDC dc(nullptr);
  SelectObjectGuard font(dc.get(), Font());
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures; the other flags match Paint, so the drawn text fits.
  DrawTextW(dc.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
            DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
}

void TLabel::Invalidate() {
  if (!Owner().HandleAllocated()) return;
  RECT r{left_, top_, left_ + width_, top_ + height_};
  InvalidateRect(Owner().Handle(), &r, TRUE);
}

void TLabel::SetLeft(int value) {
  Invalidate();
  left_ = value;
  Invalidate();
}

void TLabel::SetTop(int value) {
  Invalidate();
  top_ = value;
  Invalidate();
}

void TLabel::Paint(HDC dc) {
  SelectObjectGuard font(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(fontColor_));
  RECT r{left_, top_, left_ + width_, top_ + height_};
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
            DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
}

}  // namespace st
