#include "Unit2.h"

#include <memory>

#include "Unit1.h"
#include "settings.h"

using namespace st;

TfrmOptions* frmOptions = nullptr;

TfrmOptions::TfrmOptions()
    : TForm(L"TfrmOptions", desc::kFrmOptions),
      cgSelected(*this, desc::kFrmOptions.Find("cgSelected")),
      lblCg(*this, desc::kFrmOptions.Find("lblCg")),
      lblAlpha(*this, desc::kFrmOptions.Find("lblAlpha")),
      seAlpha(*this, desc::kFrmOptions.Find("seAlpha")),
      btnApply(*this, desc::kFrmOptions.Find("btnApply")),
      Button1(*this, desc::kFrmOptions.Find("Button1")) {
  btnApply.OnClick = Bind(this, &TfrmOptions::btnApplyClick);
  Button1.OnClick = Bind(this, &TfrmOptions::Button1Click);
  OnCreate = Bind(this, &TfrmOptions::FormCreate);
}

// OnDestroy and the controls' windows must go while the members still exist.
TfrmOptions::~TfrmOptions() { BeforeDestruction(); }

void TfrmOptions::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.wndParent = GetActiveWindow();
}

void TfrmOptions::FormCreate(TObject*) {
  cgSelected.SetForegroundIndex(cgSelected.IndexOfColor(DecodeOverlayColor(Form1->Color())));
  seAlpha.SetValue(Form1->AlphaBlendValue());
}

void TfrmOptions::btnApplyClick(TObject*) {
  // With no cell picked (a hand-edited colour that is none of the cells) the overlay
  // keeps its colour, so applying an opacity does not lose it.
  if (cgSelected.ForegroundIndex() >= 0) {
    Form1->SetColor(EncodeOverlayColor(cgSelected.PickedColor()));
  }
  Form1->SetAlphaBlendValue(OpacityFromInteger(seAlpha.Value()));
  Form1->TintOtherMonitors();
  Form1->SaveSettings();
  Form1->SetTop(0);
  Form1->SetLeft(0);
  // After a minimised start nothing else may bring the tint back: applying one does.
  if (Form1->WindowState() == TWindowState::wsMinimized) Form1->Show();
  Close();
}

void TfrmOptions::Button1Click(TObject*) { OpenHomePage(Handle()); }

void ShowSettingsDialog() {
  if (frmOptions) return;
  auto dialog = std::make_unique<TfrmOptions>();
  frmOptions = dialog.get();
  // Cleared before the dialog goes, also when the modal loop ends by an exception.
  struct ClearReference {
    ~ClearReference() { frmOptions = nullptr; }
  } clear;
  dialog->AfterConstruction();
  dialog->ShowModal();
}
