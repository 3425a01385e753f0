#pragma once
#include <cstdint>

#include "form.h"

namespace st {

// A tint over part of the screen: a form painted in one colour at one opacity, layered
// for the blend and transparent so that every click falls through to what lies beneath.
// It stays out of Aero Peek, which would otherwise hide the tint and flash the screen
// bright, and, when asked, out of screenshots and screen sharing.
class TOverlayWindow : public TForm {
 public:
  TOverlayWindow(const wchar_t* className, const desc::Form& description);

  // Before the window exists: whether captures leave the tint out.
  void SetHideFromCapture(bool hide) noexcept { hideFromCapture_ = hide; }

  // The one way the tint changes: the whole window in this colour, at this opacity.
  // The description's colour key stays, so a tint of that colour shows nothing.
  void Tint(TColor color, std::uint8_t opacity);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  using TForm::SetAlphaBlendValue;
  using TForm::SetColor;

  bool hideFromCapture_ = true;
};

}  // namespace st
