#include "MonitorOverlay.h"

using namespace st;

// The overlay's own description, whose components belong to the main form alone.
TMonitorOverlay::TMonitorOverlay(bool hideFromCapture)
    : TOverlayWindow(L"TMonitorOverlay", desc::kForm1) {
  SetHideFromCapture(hideFromCapture);
}

TMonitorOverlay::~TMonitorOverlay() { BeforeDestruction(); }

void TMonitorOverlay::ShowWithoutActivation() { ShowWindow(Handle(), SW_SHOWNOACTIVATE); }

void TMonitorOverlay::CreateParams(TCreateParams& params) {
  TOverlayWindow::CreateParams(params);
  params.caption.clear();
  params.exStyle |= WS_EX_NOACTIVATE;
}

// Its monitor's rectangle in pixels, which no DPI changes.
void TMonitorOverlay::DpiChanged(int dpi, const RECT&) { Rescale(dpi); }

bool TMonitorOverlay::MessageHandler(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_MOUSEACTIVATE) return false;
  result = MA_NOACTIVATE;
  return true;
}
