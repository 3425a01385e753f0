#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MonitorOverlay.h"

#include "form.h"
#include "label.h"
#include "popup_menu.h"
#include "timer.h"

// The overlay: borderless, topmost, click-through and layered over the primary screen.
class TForm1 : public st::TForm {
 public:
  TForm1();
  ~TForm1() override;

  void SaveSettings();
  // Gives the other monitors' overlays this overlay's colour and opacity.
  void TintOtherMonitors();
  // The image the tray icon shows: the application icon's small size for the DPI.
  HICON TrayIconImage() const noexcept { return trayIcon_.get(); }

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
  // The stored colour carries the offset of 10; where it carried out of red, the picked
  // colour is painted.
  st::TColor PaintColor() const override;
  void DpiChanged(int dpi, const RECT& suggested) override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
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
  // Registers Ctrl+Alt+R unless this copy holds it already or has given it up; at
  // start, when another copy says it let the key go, and when the tray icon is used.
  void TakeHotKeyIfFree();
  // Gives the key and this copy's atom reference back for good, and tells the others.
  void ReleaseHotKey();
  // True when the shell took the message.
  bool NotifyTrayIcon(DWORD message);
  // The application icon's own image for the small icon size at the DPI.
  void LoadTrayIconImage(int dpi);
  // Adds the icon; while the shell cannot take it, tries again a little later.
  void AddTrayIcon();
  // Removes the icon if this copy added it, once.
  void RemoveTrayIcon();
  // One overlay for each monitor but the primary, placed by the primary's rule; none
  // when the settings file says AllMonitors=0.
  void FitOtherMonitors();
  // They are shown exactly while this overlay is shown and not minimised.
  void ShowOtherMonitors();
  static void ReleaseOnFatalError();

  st::UniqueHicon trayIcon_;
  bool trayIconAdded_ = false;
  bool hideFromCapture_ = true;
  bool allMonitors_ = true;
  std::vector<std::unique_ptr<TMonitorOverlay>> otherMonitors_;
  int trayRetriesLeft_ = 0;
  bool hotKeyRegistered_ = false;
  bool hotKeyReleased_ = false;
};

// Has Explorer.exe, from the Windows folder, open the maker's download site, with owner
// as the owner window. The address is the program's own, so it may go on Explorer's
// command line.
void OpenHomePage(HWND owner);

extern TForm1* Form1;
extern std::uint32_t HotKeyId;
