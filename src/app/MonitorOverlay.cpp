#include "MonitorOverlay.h"

#include "display_affinity.h"

using namespace st;

// The overlay's own description, whose components belong to the main form alone.
TMonitorOverlay::TMonitorOverlay(bool hideFromCapture)
    : TForm(L"TMonitorOverlay", desc::kForm1), hideFromCapture_(hideFromCapture) {}

TMonitorOverlay::~TMonitorOverlay() { BeforeDestruction(); }

void TMonitorOverlay::ShowWithoutActivation() { ShowWindow(Handle(), SW_SHOWNOACTIVATE); }

void TMonitorOverlay::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.caption.clear();
  params.exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
}

void TMonitorOverlay::CreateWnd() {
  TForm::CreateWnd();
  if (hideFromCapture_) ExcludeFromCapture(WindowHandle());
  ExcludeFromPeek(WindowHandle());
}

// Its monitor's rectangle in pixels, which no DPI changes.
void TMonitorOverlay::DpiChanged(int dpi, const RECT&) { Rescale(dpi); }

bool TMonitorOverlay::MessageHandler(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_MOUSEACTIVATE) return false;
  result = MA_NOACTIVATE;
  return true;
}
