#pragma once
#include <cstddef>
#include <optional>

#include "button.h"
#include "color_grid.h"
#include "combo_box.h"
#include "form.h"
#include "forms.h"
#include "label.h"
#include "spin_edit.h"
#include "tinted_overlay.h"

// The settings dialog: picks the overlay's tint and opacity, applies and saves them.
class TfrmOptions : public st::TForm {
 public:
  // Sets that monitor's tint (an index into the overlay's), where there are two or more.
  explicit TfrmOptions(TTintedOverlay& overlay, std::size_t monitor = 0);
  ~TfrmOptions() override;

  st::TColorGrid cgSelected;
  st::TLabel lblCg;
  st::TLabel lblAlpha;
  st::TSpinEdit seAlpha;
  st::TButton btnApply;
  st::TButton Button1;
  // Only with two monitors or more: the monitor the dialog sets, or all of them last.
  std::optional<st::TLabel> lblMonitor;
  std::optional<st::TComboBox> cbMonitor;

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
  void cbMonitorChange(st::TObject* sender);
  // The monitor chosen; none for all of them.
  std::optional<std::size_t> Chosen() const;
  st::Tint ChosenTint() const;

  TTintedOverlay& overlay_;
  std::size_t monitor_;
};

// Non-null exactly while a settings dialog exists.
extern TfrmOptions* frmOptions;

// Opens the settings dialog for the overlay modally, on that monitor and setting it where
// there are several (the primary is 0); one that is open already is brought to the front.
void ShowSettingsDialog(TTintedOverlay& overlay, std::size_t monitor = 0);
