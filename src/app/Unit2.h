#pragma once
#include "button.h"
#include "color_grid.h"
#include "form.h"
#include "forms.h"
#include "label.h"
#include "spin_edit.h"
#include "tinted_overlay.h"

// The settings dialog: picks the overlay's tint and opacity, applies and saves them.
class TfrmOptions : public st::TForm {
 public:
  explicit TfrmOptions(TTintedOverlay& overlay);
  ~TfrmOptions() override;

  st::TColorGrid cgSelected;
  st::TLabel lblCg;
  st::TLabel lblAlpha;
  st::TSpinEdit seAlpha;
  st::TButton btnApply;
  st::TButton Button1;

  // What a change made while the dialog is open (by a quick key or a request from the
  // command line) touched, as the overlay has it now; a colour or an opacity the user
  // has picked here but not applied stays where the change did not touch it.
  void ShowChanged(SettingsChange change);

 protected:
  // Always above the tint, whatever window was active when it opened.
  void CreateParams(st::TCreateParams& params) override;

 private:
  void FormCreate(st::TObject* sender);
  void btnApplyClick(st::TObject* sender);
  void Button1Click(st::TObject* sender);

  TTintedOverlay& overlay_;
};

// Non-null exactly while a settings dialog exists.
extern TfrmOptions* frmOptions;

// Opens the settings dialog for the overlay modally; one that is open already is
// brought to the front.
void ShowSettingsDialog(TTintedOverlay& overlay);
