#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MonitorOverlay.h"
#include "overlay_settings.h"

#include "form.h"
#include "forms.h"
#include "hot_key.h"
#include "label.h"
#include "popup_menu.h"
#include "timer.h"
#include "tray_icon.h"

// The overlay: borderless, topmost, click-through and layered over the primary screen.
class TForm1 : public st::TForm {
 public:
  TForm1();
  ~TForm1() override;

  // The colour and opacity the user picked; the overlays and the settings file follow.
  TOverlaySettings& Settings() noexcept { return settings_; }
  // The colour as the settings file stores it.
  st::TColor Color() const noexcept;
  void SaveSettings();
  // The image the tray icon shows: the application icon's small size for the DPI.
  HICON TrayIconImage() const noexcept { return trayIcon_.Image(); }

  st::TPopupMenu pmTrayIcon;
  st::TMenuItem ExitX1;
  st::TLabel lblHotKey;
  st::TMenuItem O1;
  st::TMenuItem N1;
  st::TMenuItem A1;
  st::TMenuItem N2;
  // Each timer starts as it is made, while the description is read, before FormCreate.
  st::TTimer Timer1{*this, st::desc::kForm1.Find("Timer1"), st::Bind(this, &TForm1::Timer1Timer)};
  st::TTimer Timer2{*this, st::desc::kForm1.Find("Timer2"), st::Bind(this, &TForm1::Timer2Timer)};
  st::TTimer Timer3{*this, st::desc::kForm1.Find("Timer3"), st::Bind(this, &TForm1::Timer3Timer)};

 protected:
  // Layered for the blend, transparent so that every click falls through.
  void CreateParams(st::TCreateParams& params) override;
  void CreateWnd() override;
  void DpiChanged(int dpi, const RECT& suggested) override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SessionEnding() noexcept override;

 private:
  // What the overlay shows comes from the settings.
  using TForm::SetAlphaBlendValue;
  using TForm::SetColor;

  void FormCreate(st::TObject* sender);
  void FormShow(st::TObject* sender);
  void FormDestroy(st::TObject* sender);
  void A1Click(st::TObject* sender);
  void O1Click(st::TObject* sender);
  void ExitX1Click(st::TObject* sender);
  void WMHotKey(WPARAM id);
  void WMTrayIcon(LPARAM mouseMessage);
  void Timer1Timer(st::TObject* sender);
  void Timer2Timer(st::TObject* sender);
  void Timer3Timer(st::TObject* sender);

  std::wstring GetIniFileName();
  void LoadSettings();
  // Full screen width, down to the work area's bottom; the label inside its corner.
  void FitToScreen();
  // Ctrl+Alt+R unless this copy holds it already or has given it up: at start, when
  // another copy says it let the key go, and when the tray icon is used.
  void TakeHotKeyIfFree();
  // Gives the key and this copy's atom reference back for good, and tells the others.
  void ReleaseHotKey() noexcept;
  // The application icon's own image for the small icon size at the DPI.
  static st::UniqueHicon LoadTrayIconImage(int dpi);
  // The overlay's own colour and opacity, from the settings.
  void ShowSettings();
  // Gives the other monitors' overlays this overlay's colour and opacity.
  void TintOtherMonitors();
  // One overlay for each monitor but the primary, placed by the primary's rule; none
  // when the settings file says AllMonitors=0.
  void FitOtherMonitors();
  // They are shown exactly while this overlay is shown and not minimised.
  void ShowOtherMonitors();
  // The tray icon, the hotkey with its atom reference and the browser-emulation value:
  // what outlives a process that ends without destroying its forms.
  void GiveBackWhatOutlivesTheProcess() noexcept;
  static void ReleaseOnFatalError();

  TOverlaySettings settings_;
  st::TTrayIcon trayIcon_;
  st::THotKey hotKey_;
  bool hideFromCapture_ = true;
  bool allMonitors_ = true;
  std::vector<std::unique_ptr<TMonitorOverlay>> otherMonitors_;
};

extern TForm1* Form1;
extern std::uint32_t HotKeyId;
