#include "Unit1.h"

#include <windows.h>

#include <exception>

#include "Unit2.h"
#include "Unit3.h"
#include "app_strings.h"
#include "app_bar.h"
#include "application.h"
#include "browser_emulation.h"
#include "crash_reporter.h"
#include "display_affinity.h"
#include "dpi.h"
#include "fault_injection.h"
#include "geometry.h"
#include "home_page.h"
#include "ini_file.h"
#include "message_filter.h"
#include "program_files.h"
#include "rect.h"
#include "restart_registration.h"
#include "settings_rules.h"

using namespace st;

TForm1* Form1 = nullptr;
std::uint32_t HotKeyId = 0;

// A crash must not leave the icon or the atom behind for the next copy.
void TForm1::ReleaseOnFatalError() {
  if (Form1) {
    Form1->GiveBackWhatOutlivesTheProcess();
  } else {
    BrowserEmulation::ProcessEnding();
  }
}

void TForm1::GiveBackWhatOutlivesTheProcess() noexcept {
  trayIcon_.Remove();
  ReleaseHotKey();
  BrowserEmulation::ProcessEnding();
}

void TForm1::SessionEnding() noexcept { GiveBackWhatOutlivesTheProcess(); }

TForm1::TForm1()
    : TForm(L"TForm1", desc::kForm1),
      pmTrayIcon(*this, desc::kForm1.Find("pmTrayIcon")),
      ExitX1(*this, desc::kForm1.Find("ExitX1")),
      lblHotKey(*this, desc::kForm1.Find("lblHotKey")),
      O1(*this, desc::kForm1.Find("O1")),
      N1(*this, desc::kForm1.Find("N1")),
      A1(*this, desc::kForm1.Find("A1")),
      N2(*this, desc::kForm1.Find("N2")),
      trayIcon_(kTrayCallbackMessage),
      hotKey_(std::string(kHotKeyAtomName), std::wstring(kHotKeyFreedMessageName),
              MOD_ALT | MOD_CONTROL, 'R') {
  // The overlays first, so that a save that fails leaves them showing what was applied.
  settings_.Subscribe([this] { ShowSettings(); });
  settings_.Subscribe([this] { TintOtherMonitors(); });
  ExitX1.OnClick = Bind(this, &TForm1::ExitX1Click);
  O1.OnClick = Bind(this, &TForm1::O1Click);
  A1.OnClick = Bind(this, &TForm1::A1Click);
  OnCreate = Bind(this, &TForm1::FormCreate);
  OnShow = Bind(this, &TForm1::FormShow);
  OnDestroy = Bind(this, &TForm1::FormDestroy);
  SetFatalCleanup(&ReleaseOnFatalError);
}

// OnDestroy and the components' windows must go while the members still exist.
TForm1::~TForm1() { BeforeDestruction(); }

void TForm1::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
}

void TForm1::CreateWnd() {
  TForm::CreateWnd();
  if (hideFromCapture_) ExcludeFromCapture(WindowHandle());
  // Aero Peek would otherwise hide the tint, and the screen flash bright.
  ExcludeFromPeek(WindowHandle());
  // Run elevated, the program would not hear the shell's restart or another copy
  // letting the hotkey go, both sent from lower integrity.
  AllowMessageFromLowerIntegrity(WindowHandle(), TTrayIcon::TaskbarCreatedMessage());
  AllowMessageFromLowerIntegrity(WindowHandle(), hotKey_.FreedMessage());
  // The hotkey is this window's thread's to give back, whichever thread fails.
  SetFatalCleanupWindow(WindowHandle());
}

void TForm1::FormCreate(TObject*) {
  LoadSettings();
  // From here on every change the user applies is kept.
  settings_.Subscribe([this] { SaveSettings(); });
  TakeHotKeyIfFree();
  trayIcon_.SetImage(LoadTrayIconImage(Dpi()));
  trayIcon_.Add(Handle(), Application->DisplayTitle());
  FitToScreen();
  FitOtherMonitors();
  // An installer that closes the program to replace what it uses gives the tint back.
  RegisterRestartAfterUpdate();
}

TColor TForm1::Color() const noexcept { return EncodeOverlayColor(settings_.Color()); }

void TForm1::ShowSettings() {
  SetColor(OverlayPaintColorOfPicked(settings_.Color()));
  SetAlphaBlendValue(settings_.Opacity());
}

// The overlay keeps to its monitor whatever rectangle the system suggests; the label
// takes the font for the new DPI, and its place again.
void TForm1::DpiChanged(int dpi, const RECT&) {
  Rescale(dpi);
  FitToScreen();
  // The primary monitor's DPI is the taskbar's: the tray shows the image for it.
  if (trayIcon_.Image()) {
    if (UniqueHicon image = LoadTrayIconImage(dpi)) trayIcon_.SetImage(std::move(image));
  }
}

// The image drawn for the small size the tray shows at this DPI, rather than the large
// one scaled down by the shell.
UniqueHicon TForm1::LoadTrayIconImage(int dpi) {
  return UniqueHicon(static_cast<HICON>(LoadImageW(
      GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, SystemMetricForDpi(SM_CXSMICON, dpi),
      SystemMetricForDpi(SM_CYSMICON, dpi), LR_DEFAULTCOLOR)));
}

void TForm1::FitToScreen() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 16, &work, 0);
  const auto layout = ComputeOverlayLayout(GetSystemMetrics(SM_CXSCREEN), FromRECT(work),
                                           lblHotKey.Width(), lblHotKey.Height());
  const RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const Rect bounds =
      KeepAutoHideEdgesReachable(layout.bounds, FromRECT(monitor), AutoHideEdgesOf(monitor, true));
  // A maximised overlay keeps the bounds the system gives it.
  if (WindowState() != TWindowState::wsMaximized) {
    SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  }
  lblHotKey.SetTop(layout.labelOrigin.y);
  lblHotKey.SetLeft(layout.labelOrigin.x);
  // After a mode change the system may hand the window a fresh surface; paint it whole.
  if (HandleAllocated()) RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

namespace {

BOOL CALLBACK AddMonitorArea(HMONITOR monitor, HDC, LPRECT, LPARAM lp) noexcept {
  return Barrier(
      [&] {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        reinterpret_cast<std::vector<MonitorArea>*>(lp)->push_back(
            {FromRECT(info.rcMonitor), FromRECT(info.rcWork), primary,
             AutoHideEdgesOf(info.rcMonitor, primary)});
        return TRUE;
      },
      [] { return FALSE; });
}

}  // namespace

void TForm1::FitOtherMonitors() {
  std::vector<Rect> wanted;
  if (allMonitors_) {
    std::vector<MonitorArea> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitorArea, reinterpret_cast<LPARAM>(&areas));
    wanted = SecondaryOverlayBounds(areas);
  }
  if (otherMonitors_.size() > wanted.size()) otherMonitors_.resize(wanted.size());
  while (otherMonitors_.size() < wanted.size()) {
    otherMonitors_.push_back(std::make_unique<TMonitorOverlay>(hideFromCapture_));
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const Rect& r = wanted[i];
    otherMonitors_[i]->SetBounds(r.left, r.top, r.Width(), r.Height());
    // After a mode change the system may hand the window a fresh surface.
    if (otherMonitors_[i]->HandleAllocated()) {
      RedrawWindow(otherMonitors_[i]->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
  }
  TintOtherMonitors();
  ShowOtherMonitors();
}

void TForm1::TintOtherMonitors() {
  for (const auto& overlay : otherMonitors_) {
    overlay->SetTransparentColorValue(TransparentColorValue());
    overlay->SetColor(OverlayPaintColorOfPicked(settings_.Color()));
    overlay->SetAlphaBlendValue(settings_.Opacity());
  }
}

void TForm1::ShowOtherMonitors() {
  const bool shown = HandleAllocated() && IsWindowVisible(WindowHandle()) && !IsIconic(WindowHandle());
  for (const auto& overlay : otherMonitors_) {
    if (shown && !overlay->Visible()) {
      overlay->ShowWithoutActivation();
    } else if (!shown) {
      overlay->Hide();
    }
  }
}

void TForm1::FormShow(TObject*) {
  // Hiding the application window takes away its taskbar button, the only way to
  // restore a minimised overlay: so the overlay is never shown minimised.
  if (WindowState() == TWindowState::wsMinimized) SetWindowState(TWindowState::wsNormal);
  ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm1::FormDestroy(TObject*) {
  otherMonitors_.clear();
  trayIcon_.Remove();
  ReleaseHotKey();
  SetFatalCleanup(nullptr);
  SetFatalCleanupWindow(nullptr);
}

std::wstring TForm1::GetIniFileName() { return SettingsFilePath(); }

void TForm1::LoadSettings() {
  TIniFile ini(GetIniFileName());
  const TColor stored = ini.ReadInteger(Application->Title(), kColorKey, kDefaultColor);
  const auto opacity = OpacityFromInteger(ini.ReadInteger(Application->Title(), kAlphaKey, kDefaultAlpha));
  settings_.Apply(DecodeOverlayColor(stored), opacity);
  hideFromCapture_ = SwitchOn(ini.ReadInteger(Application->Title(), kHideFromCaptureKey, kDefaultSwitch));
  allMonitors_ = SwitchOn(ini.ReadInteger(Application->Title(), kAllMonitorsKey, kDefaultSwitch));
  SetLeft(0);
  SetTop(0);
}

void TForm1::SaveSettings() {
  TIniFile ini(GetIniFileName());
  ini.WriteInteger(Application->Title(), kColorKey, Color());
  ini.WriteInteger(Application->Title(), kAlphaKey, settings_.Opacity());
}

void TForm1::TakeHotKeyIfFree() {
  hotKey_.TakeIfFree(Handle());
  HotKeyId = hotKey_.Id();
}

void TForm1::ReleaseHotKey() noexcept {
  hotKey_.Release();
  HotKeyId = 0;
}

void TForm1::A1Click(TObject*) { OpenHomePage(Handle()); }

// The dialog's loop must not run inside whatever loop is handling this click.
void TForm1::O1Click(TObject*) { Application->Queue(&ShowSettingsDialog); }

void TForm1::ExitX1Click(TObject*) { Close(); }

void TForm1::WMHotKey(WPARAM id) {
  if (id == hotKey_.Id()) ShowSettingsDialog();
}

void TForm1::WMTrayIcon(LPARAM mouseMessage) {
  // The key may have come free since another program held it: the user's next use of
  // the icon is when to look, rather than a timer.
  switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      TakeHotKeyIfFree();
      break;
    default:
      break;
  }
  if (mouseMessage == WM_RBUTTONDOWN) {
    SetForegroundWindow(Handle());
    POINT at{};
    GetCursorPos(&at);
    pmTrayIcon.Popup(at.x, at.y);
  }
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    // The program's one deliberate swallow: nothing may come of a double-click on the
    // icon but hiding or showing, not even an error box.
    try {
      if (IsWindowVisible(Handle())) {
        Hide();
      } else {
        Show();
        // A dialog opened while the tint was hidden owns no overlay to keep it above.
        if (frmOptions) frmOptions->Show();
      }
    } catch (...) {
    }
  }
}

bool TForm1::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (HandleFatalCleanupRequest(msg)) {
    result = 0;
    return true;
  }
  if (hotKey_.HandleMessage(WindowHandle(), msg, wParam)) {
    HotKeyId = hotKey_.Id();
    result = 0;
    return true;
  }
  if (trayIcon_.HandleMessage(msg, wParam)) {
    result = 0;
    return true;
  }
  switch (msg) {
    case WM_CLOSE:
      // Test variants die here, to prove what a crash leaves behind: on a thread of its
      // own while this one waits for it, or while this one carries on.
      if (FaultInjected(FaultPoint::Crash)) CrashNow();
      if (FaultInjected(FaultPoint::CrashBesideTheWindow)) {
        CrashAnotherThread();
        return true;
      }
      return false;
    case WM_DISPLAYCHANGE:
      FitToScreen();
      FitOtherMonitors();
      return false;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) {
        FitToScreen();
        FitOtherMonitors();
      }
      return false;
    case WM_WINDOWPOSCHANGED:
      // Shown, hidden, minimised or restored: the other monitors follow.
      ShowOtherMonitors();
      return false;
    case WM_HOTKEY:
      // Inside the tray menu's loop the dialog would find the menu holding the mouse
      // capture: the menu is ended and the hotkey handled after its loop has returned.
      Application->Queue([this, wParam] { WMHotKey(wParam); });
      break;
    case kTrayCallbackMessage:
      WMTrayIcon(lParam);
      break;
    default:
      return false;
  }
  result = 0;
  return true;
}

namespace {

// Bottom right of the full screen, the work area playing no part; Top first, then Left.
// Showing takes the activation, which must not happen inside an open menu's loop.
void PlaceAndShowMediaWindow() {
  Application->Queue([] {
    const Point origin = MediaWindowOrigin(GetSystemMetrics(SM_CXSCREEN),
                                           GetSystemMetrics(SM_CYSCREEN), Form3->Width(),
                                           Form3->Height());
    Form3->SetTop(origin.y);
    Form3->SetLeft(origin.x);
    Form3->Show();
  });
}

}  // namespace

// On a busy system the first ticks of Timer1 and Timer2 can be pending together and
// be handled in either order, so the first showing cannot hang on Timer2 stopping
// Timer1 in time: Timer1 stops itself. Stopped before the showing, so that a showing
// that fails is reported once, as when Timer2 stopped it.
void TForm1::Timer1Timer(TObject*) {
  Timer1.SetEnabled(false);
  PlaceAndShowMediaWindow();
}

// Stopping Timer1 here could drop a first showing still pending behind this tick; with
// nothing left to do, Timer2 stops, so the idle program does not wake for it.
void TForm1::Timer2Timer(TObject*) { Timer2.SetEnabled(false); }

void TForm1::Timer3Timer(TObject*) { PlaceAndShowMediaWindow(); }
