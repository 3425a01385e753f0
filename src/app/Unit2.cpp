#include "Unit2.h"

#include <memory>
#include <string>
#include <vector>

#include "geometry.h"

#include "home_page.h"
#include "settings_rules.h"

using namespace st;

TfrmOptions* frmOptions = nullptr;

TfrmOptions::TfrmOptions(TTintedOverlay& overlay, std::size_t monitor)
    : TForm(L"TfrmOptions", desc::kFrmOptions),
      cgSelected(*this, desc::kFrmOptions.Find("cgSelected")),
      lblCg(*this, desc::kFrmOptions.Find("lblCg")),
      lblAlpha(*this, desc::kFrmOptions.Find("lblAlpha")),
      seAlpha(*this, desc::kFrmOptions.Find("seAlpha")),
      btnApply(*this, desc::kFrmOptions.Find("btnApply")),
      Button1(*this, desc::kFrmOptions.Find("Button1")),
      overlay_(overlay),
      monitor_(monitor < overlay.Monitors().size() ? monitor : 0) {
  const auto& monitors = overlay_.Monitors();
  if (monitors.size() >= 2) {
    lblMonitor.emplace(*this, desc::kMonitorChooserLabel);
    cbMonitor.emplace(*this, desc::kMonitorChooser);
    std::vector<std::wstring> items;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      items.push_back(std::to_wstring(i + 1) + L"  " + monitors[i].name);
    }
    items.push_back(L"全部显示器");
    cbMonitor->SetItems(std::move(items));
    cbMonitor->SetItemIndex(static_cast<int>(monitor_));
    cbMonitor->OnChange = Bind(this, &TfrmOptions::cbMonitorChange);
  }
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
  if (!cbMonitor) return;
  params.height += ScaleFrom96(desc::kMonitorRowHeight, Dpi());
  // Centred on the monitor it sets, where the user is looking.
  const Rect& work = overlay_.Monitors()[monitor_].area.work;
  params.x = work.left + (work.Width() - params.width) / 2;
  params.y = work.top + (work.Height() - params.height) / 2;
}

void TfrmOptions::FormCreate(TObject*) { ShowChanged({.color = true, .opacity = true}); }

std::optional<std::size_t> TfrmOptions::Chosen() const {
  if (!cbMonitor) return std::nullopt;
  const int index = cbMonitor->ItemIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= overlay_.Monitors().size()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

Tint TfrmOptions::ChosenTint() const {
  const MonitorTints& tints = overlay_.Settings().Tints();
  const auto& monitors = overlay_.Monitors();
  // A lone monitor may still have a tint of its own from when it had company.
  if (!cbMonitor) return monitors.empty() ? tints.Shared() : tints.Of(monitors.front().id);
  const auto chosen = Chosen();
  return chosen ? tints.Of(monitors[*chosen].id) : tints.Shared();
}

void TfrmOptions::ShowChanged(SettingsChange change) {
  const Tint tint = ChosenTint();
  if (change.color) cgSelected.SetForegroundIndex(cgSelected.IndexOfColor(tint.color));
  if (change.opacity) seAlpha.SetValue(tint.opacity);
}

// The tint of the monitor now chosen, to start from.
void TfrmOptions::cbMonitorChange(TObject*) { ShowChanged({.color = true, .opacity = true}); }

void TfrmOptions::btnApplyClick(TObject*) {
  TOverlaySettings& settings = overlay_.Settings();
  // With no cell picked (a hand-edited colour that is none of the cells) the overlay
  // keeps its colour, so applying an opacity does not lose it.
  const TColor picked =
      cgSelected.ForegroundIndex() >= 0 ? cgSelected.PickedColor() : ChosenTint().color;
  const std::uint8_t opacity = OpacityFromInteger(seAlpha.Value());
  // The overlays take it and it is saved; a failing save skips the rest.
  if (const auto chosen = Chosen()) {
    const AttachedMonitor& monitor = overlay_.Monitors()[*chosen];
    settings.ApplyApart(monitor.id, monitor.name, {picked, opacity});
  } else {
    settings.Apply(picked, opacity);
  }
  // After a minimised start nothing else may bring the tint back: applying one does.
  overlay_.BringBack();
  Close();
}

void TfrmOptions::Button1Click(TObject*) { OpenHomePage(Handle()); }

void ShowSettingsDialog(TTintedOverlay& overlay, std::size_t monitor) {
  // Still one at a time; the open one comes to the front with the keyboard.
  if (frmOptions) {
    frmOptions->Show();
    return;
  }
  auto dialog = std::make_unique<TfrmOptions>(overlay, monitor);
  frmOptions = dialog.get();
  // Cleared before the dialog goes, also when the modal loop ends by an exception.
  struct ClearReference {
    ~ClearReference() { frmOptions = nullptr; }
  } clear;
  dialog->AfterConstruction();
  dialog->ShowModal();
}
