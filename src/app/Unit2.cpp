#include "Unit2.h"

#include <memory>

#include "home_page.h"
#include "settings_rules.h"

using namespace st;

TfrmOptions* frmOptions = nullptr;

TfrmOptions::TfrmOptions(TTintedOverlay& overlay)
    : TForm(L"TfrmOptions", desc::kFrmOptions),
      cgSelected(*this, desc::kFrmOptions.Find("cgSelected")),
      lblCg(*this, desc::kFrmOptions.Find("lblCg")),
      lblAlpha(*this, desc::kFrmOptions.Find("lblAlpha")),
      seAlpha(*this, desc::kFrmOptions.Find("seAlpha")),
      btnApply(*this, desc::kFrmOptions.Find("btnApply")),
      Button1(*this, desc::kFrmOptions.Find("Button1")),
      overlay_(overlay) {
  btnApply.OnClick = Bind(this, &TfrmOptions::btnApplyClick);
  Button1.OnClick = Bind(this, &TfrmOptions::Button1Click);
  OnCreate = Bind(this, &TfrmOptions::FormCreate);
}

// OnDestroy and the controls' windows must go while the members still exist.
TfrmOptions::~TfrmOptions() { BeforeDestruction(); }

// The tint may be too dark to see through, so the dialog is kept above it however it
// was opened: topmost, and owned by the shown overlay, which keeps it above that topmost
// window too and leaves it no taskbar button. A hidden or minimised overlay owns nothing.
void TfrmOptions::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.exStyle |= WS_EX_TOPMOST;
  params.wndParent = overlay_.ShownWindow();
}

void TfrmOptions::FormCreate(TObject*) { ShowChanged({.color = true, .opacity = true}); }

void TfrmOptions::ShowChanged(SettingsChange change) {
  const TOverlaySettings& settings = overlay_.Settings();
  if (change.color) cgSelected.SetForegroundIndex(cgSelected.IndexOfColor(settings.Color()));
  if (change.opacity) seAlpha.SetValue(settings.Opacity());
}

void TfrmOptions::btnApplyClick(TObject*) {
  TOverlaySettings& settings = overlay_.Settings();
  // With no cell picked (a hand-edited colour that is none of the cells) the overlay
  // keeps its colour, so applying an opacity does not lose it.
  const TColor picked =
      cgSelected.ForegroundIndex() >= 0 ? cgSelected.PickedColor() : settings.Color();
  // The overlays take it and it is saved; a failing save skips the rest.
  settings.Apply(picked, OpacityFromInteger(seAlpha.Value()));
  // After a minimised start nothing else may bring the tint back: applying one does.
  overlay_.BringBack();
  Close();
}

void TfrmOptions::Button1Click(TObject*) { OpenHomePage(Handle()); }

void ShowSettingsDialog(TTintedOverlay& overlay) {
  // Still one at a time; the open one comes to the front with the keyboard.
  if (frmOptions) {
    frmOptions->Show();
    return;
  }
  auto dialog = std::make_unique<TfrmOptions>(overlay);
  frmOptions = dialog.get();
  // Cleared before the dialog goes, also when the modal loop ends by an exception.
  struct ClearReference {
    ~ClearReference() { frmOptions = nullptr; }
  } clear;
  dialog->AfterConstruction();
  dialog->ShowModal();
}
