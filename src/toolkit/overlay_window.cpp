/*
 * Adds layered, click-through styles and the capture and peek exclusions to a form as its window
 * is made.
 */
#include "overlay_window.h"

#include "display_affinity.h"

namespace st {

TOverlayWindow::TOverlayWindow(const wchar_t* className, const desc::Form& description)
    : TForm(className, description) {}

void TOverlayWindow::Tint(TColor color, std::uint8_t opacity) {
  SetColor(color);
  SetAlphaBlendValue(opacity);
}

void TOverlayWindow::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
}

void TOverlayWindow::CreateWnd() {
  TForm::CreateWnd();
  // Both exclusions need the handle, so they follow the base call.
  if (hideFromCapture_) ExcludeFromCapture(WindowHandle());
  ExcludeFromPeek(WindowHandle());
}

}  // namespace st
