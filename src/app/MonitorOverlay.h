#pragma once
#include "forms.h"
#include "overlay_window.h"

// The tint over one monitor besides the primary: the overlay's own description, colour
// and opacity, without a label, and never activated.
class TMonitorOverlay : public st::TOverlayWindow {
 public:
  explicit TMonitorOverlay(bool hideFromCapture);
  ~TMonitorOverlay() override;

  // Shows it without taking the activation from anyone.
  void ShowWithoutActivation();

 protected:
  void CreateParams(st::TCreateParams& params) override;
  void DpiChanged(int dpi, const RECT& suggested) override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
