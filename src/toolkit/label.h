/*
 * Declares a label that has no window of its own and so repaints through its form's.
 */
#pragma once
#include <string>

#include "color.h"
#include "component.h"
#include "unique_handle.h"

namespace st {

// A caption painted on its form, transparent: only the text is drawn.
class TLabel : public TComponent {
 public:
  TLabel(TForm& owner, const desc::Component& description);

  int Left() const noexcept { return left_; }
  int Top() const noexcept { return top_; }
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  void SetLeft(int value);
  void SetTop(int value);
  const std::wstring& Caption() const noexcept { return caption_; }
  TColor FontColor() const noexcept { return fontColor_; }
  HFONT Font() const noexcept;

  void Paint(HDC dc) override;
  void DpiChanged() override;

 private:
  void LayOut();
  void Invalidate();
  void AutoSizeToCaption();

  std::wstring caption_;
  // In the form's client pixels, already scaled. SetLeft and SetTop store their value unscaled,
  // and the next DPI change replaces it.
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TColor fontColor_;
  // Null when the description names no font; Font() then returns the form's.
  UniqueHfont ownFont_;
};

}  // namespace st
