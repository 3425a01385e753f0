#include "label.h"

#include "form.h"
#include "graphics.h"

namespace st {

TLabel::TLabel(TForm& owner, const desc::Component& d)
    : TComponent(owner, d),
      caption_(d.caption),
      left_(Scale(d.left)),
      top_(Scale(d.top)),
      width_(Scale(d.width)),
      height_(Scale(d.height)),
      fontColor_(d.font ? d.font->color : owner.Description().font.color) {
  if (d.font) ownFont_ = CreateDescribedFont(*d.font);
  if (d.autoSize) AutoSizeToCaption();
}

HFONT TLabel::Font() const noexcept { return ownFont_ ? ownFont_.get() : Owner().Font(); }

void TLabel::AutoSizeToCaption() {
  WindowDC dc(nullptr);
  SelectObjectGuard font(dc.get(), Font());
  RECT r{0, 0, 0, 0};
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
