#pragma once
#include "form.h"
#include "forms.h"

// The tint over one monitor besides the primary: the overlay's colour, opacity and
// colour key, click-through and topmost, without a label, and never activated.
class TMonitorOverlay : public st::TForm {
 public:
  explicit TMonitorOverlay(bool hideFromCapture);
  ~TMonitorOverlay() override;

  // Shows it without taking the activation from anyone.
  void ShowWithoutActivation();

 protected:
  void CreateParams(st::TCreateParams& params) override;
  void CreateWnd() override;
  void DpiChanged(int dpi, const RECT& suggested) override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  bool hideFromCapture_;
};
