#pragma once
#include "forms.h"
#include "hot_keys.h"
#include "label.h"
#include "monitor_overlays.h"
#include "overlay_settings.h"
#include "overlay_window.h"
#include "session_notification.h"
#include "popup_menu.h"
#include "program_keys.h"
#include "quick_control.h"
#include "settings_store.h"
#include "timer.h"
#include "tinted_overlay.h"
#include "tray_icon.h"

// The overlay: borderless, topmost, click-through and layered over the primary screen,
// with the tray icon, the hotkey and the media window's schedule.
class TForm1 : public st::TOverlayWindow, public TSteeredOverlay {
 public:
  TForm1();
  ~TForm1() override;

  // The colour and opacity the user picked; the overlays and the settings file follow.
  TOverlaySettings& Settings() noexcept override { return settings_; }
  HWND ShownWindow() const noexcept override;
  void BringBack() override;
  const std::vector<AttachedMonitor>& Monitors() const noexcept override { return monitors_; }
  HWND TintWindow() const noexcept override { return WindowHandle(); }
  bool WaitsToBeShown() const noexcept override;
  bool HoldsSettingsKey() const noexcept override;
  // Hides or shows the tint, and nothing else: not even an error box.
  void ToggleTint() noexcept override;
  void CloseProgram() override { Close(); }
  void DialogFollows(SettingsChange change) override;
  // A request from the command line, this copy's or another's: its colour and opacity
  // are applied as the dialog's apply would, then it hides, shows or ends the program.
  // A save the system refused comes back, else null.
  std::exception_ptr ApplyQuickRequest(const st::QuickRequest& request) {
    return quick_.Apply(request);
  }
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
  void CreateWnd() override;
  void DpiChanged(int dpi, const RECT& suggested) override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SessionEnding() noexcept override;

 private:
  void FormCreate(st::TObject* sender);
  void FormShow(st::TObject* sender);
  void FormDestroy(st::TObject* sender);
  void A1Click(st::TObject* sender);
  void O1Click(st::TObject* sender);
  void ExitX1Click(st::TObject* sender);
  void WMHotKey(WPARAM id);
  // Each key that is free, then what follows from holding them or not.
  void TakeKeysIfFree();
  // The overlay's mark says whether this copy holds Ctrl+Alt+R; a copy that does not
  // watches the one that does, to take the keys when it ends, however it ends.
  void KeysChanged();
  // The keys of kProgramKeys that the settings file leaves on.
  void AddKeys();
  void KeyPressed(st::KeyAction action);
  void Timer1Timer(st::TObject* sender);
  void Timer2Timer(st::TObject* sender);
  void Timer3Timer(st::TObject* sender);

  // Full screen width, down to the work area's bottom; the label inside its corner.
  void FitToScreen();
  // That, and an overlay on each other monitor, unless the settings file says
  // AllMonitors=0, each with its monitor's tint.
  void FitToScreens();
  // The monitors attached now, as the settings and the overlays know them.
  void FindMonitors();
  // Both: whatever changed the screens (their layout, a work area, a DPI, a resume or
  // an unlock) runs this one rebuild.
  void ScreensChanged();
  // What the model holds, on every monitor.
  void ShowSettings();
  // The tray icon, the hotkey with its atom reference and the browser-emulation value:
  // what outlives a process that ends without destroying its forms. Given back once,
  // whichever way the program ends.
  void GiveBackWhatOutlivesTheProcess() noexcept;
  static void ReleaseOnFatalError();

  TOverlaySettings settings_;
  TSettingsStore store_;
  st::TTrayIcon trayIcon_;
  st::THotKeys hotKeys_;
  std::vector<AttachedMonitor> monitors_;
  TMonitorOverlays otherMonitors_;
  st::TSessionNotification sessionChanges_;
  TQuickControl quick_;
};

extern TForm1* Form1;
