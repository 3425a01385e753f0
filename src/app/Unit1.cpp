#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "app_bar.h"
#include "app_strings.h"
#include "application.h"
#include "browser_emulation.h"
#include "crash_reporter.h"
#include "fault_injection.h"
#include "geometry.h"
#include "home_page.h"
#include "message_filter.h"
#include "rect.h"
#include "restart_registration.h"
#include "running_copy.h"
#include "settings_rules.h"

using namespace st;

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TOverlayWindow(L"TForm1", desc::kForm1),
      pmTrayIcon(*this, desc::kForm1.Find("pmTrayIcon")),
      ExitX1(*this, desc::kForm1.Find("ExitX1")),
      lblHotKey(*this, desc::kForm1.Find("lblHotKey")),
      O1(*this, desc::kForm1.Find("O1")),
      N1(*this, desc::kForm1.Find("N1")),
      A1(*this, desc::kForm1.Find("A1")),
      N2(*this, desc::kForm1.Find("N2")),
      store_(kTitleGb2312),
      trayIcon_(kTrayCallbackMessage),
      hotKeys_(std::wstring(kHotKeyFreedMessageName)),
      quick_(*this, store_) {
  // The overlays first, so that a save that fails leaves them showing what was applied.
  settings_.Subscribe([this] { ShowSettings(); });
  ExitX1.OnClick = Bind(this, &TForm1::ExitX1Click);
  O1.OnClick = Bind(this, &TForm1::O1Click);
  A1.OnClick = Bind(this, &TForm1::A1Click);
  // The key may have come free since another program held it: the user's next use of
  // the icon is when to look, rather than a timer.
  trayIcon_.OnMouseDown = [this] { TakeKeysIfFree(); };
  trayIcon_.OnDblClick = [this] { ToggleTint(); };
  trayIcon_.SetPopupMenu(&pmTrayIcon);
  OnCreate = Bind(this, &TForm1::FormCreate);
  OnShow = Bind(this, &TForm1::FormShow);
  OnDestroy = Bind(this, &TForm1::FormDestroy);
  SetFatalCleanup(&ReleaseOnFatalError);
}

// OnDestroy and the components' windows must go while the members still exist.
TForm1::~TForm1() { BeforeDestruction(); }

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
  hotKeys_.Release();
  // Read by a starting copy, which must not wait on one that is ending.
  if (HandleAllocated()) UnmarkCopy(WindowHandle());
  BrowserEmulation::ProcessEnding();
}

void TForm1::SessionEnding() noexcept {
  quick_.SaveWaitingStep(TQuickControl::IfItFails::GiveUp);
  GiveBackWhatOutlivesTheProcess();
}

void TForm1::FormDestroy(TObject*) {
  sessionChanges_.Unregister();
  otherMonitors_.Clear();
  quick_.SaveWaitingStep(TQuickControl::IfItFails::Report);
  GiveBackWhatOutlivesTheProcess();
  SetFatalCleanup(nullptr);
  SetFatalCleanupWindow(nullptr);
}

void TForm1::CreateWnd() {
  TOverlayWindow::CreateWnd();
  // Run elevated, the program would not hear the shell's restart or another copy
  // letting the hotkey go, both sent from lower integrity.
  AllowMessageFromLowerIntegrity(WindowHandle(), TTrayIcon::TaskbarCreatedMessage());
  AllowMessageFromLowerIntegrity(WindowHandle(), hotKeys_.FreedMessage());
  // Requests (WM_COPYDATA) from lower integrity stay blocked: they would let any program
  // of the user's drive an elevated process, for nothing a same-level copy cannot do.
  MarkCopy(WindowHandle(), false);
  // The hotkey is this window's thread's to give back, whichever thread fails.
  SetFatalCleanupWindow(WindowHandle());
}

void TForm1::FormCreate(TObject*) {
  store_.LoadSettings(settings_);
  AddKeys();
  SetHideFromCapture(store_.HideFromCapture());
  otherMonitors_.SetHideFromCapture(store_.HideFromCapture());
  SetLeft(0);
  SetTop(0);
  TakeKeysIfFree();
  // Turned toward the user, the wheel darkens, as Ctrl+Alt+PageUp does.
  if (store_.TrayWheel())
    trayIcon_.OnWheel = [this](int notches) { quick_.StepOpacityBy(-notches); };
  trayIcon_.SetImage(TTrayIcon::LoadImageForDpi(L"MAINICON", Dpi()));
  // Adding it waits for the shell's answer: that wait comes after the tint is shown.
  Application->Queue([this] {
    trayIcon_.Add(Handle(), Application->DisplayTitle());
    sessionChanges_.Register(Handle());
  });
  ScreensChanged();
  // An installer that closes the program to replace what it uses gives the tint back.
  RegisterRestartAfterUpdate();
}

void TForm1::ShowSettings() {
  const st::Tint tint = monitors_.empty() ? settings_.Tints().Shared()
                                          : settings_.Tints().Of(monitors_.front().id);
  Tint(OverlayPaintColorOfPicked(tint.color), tint.opacity);
  otherMonitors_.Tint(settings_.Tints());
}

bool TForm1::WaitsToBeShown() const noexcept { return WindowState() == TWindowState::wsMinimized; }

HWND TForm1::ShownWindow() const noexcept {
  const HWND wnd = WindowHandle();
  return wnd && IsWindowVisible(wnd) && !IsIconic(wnd) ? wnd : nullptr;
}

HWND TForm1::ShownWindowOn(std::size_t monitor) const noexcept {
  if (monitor == 0 || monitor >= monitors_.size()) return ShownWindow();
  const HWND wnd = otherMonitors_.WindowOf(monitors_[monitor].id);
  return wnd && IsWindowVisible(wnd) ? wnd : nullptr;
}

void TForm1::BringBack() {
  SetTop(0);
  SetLeft(0);
  if (WindowState() == TWindowState::wsMinimized) Show();
}

// The overlay keeps to its monitor whatever rectangle the system suggests; the label
// takes the font for the new DPI, and its place again.
void TForm1::DpiChanged(int dpi, const RECT&) {
  Rescale(dpi);
  ScreensChanged();
  // The primary monitor's DPI is the taskbar's: the tray shows the image for it.
  if (trayIcon_.Image()) {
    UniqueHicon image = TTrayIcon::LoadImageForDpi(L"MAINICON", dpi);
    if (image) trayIcon_.SetImage(std::move(image));
  }
}

void TForm1::FitToScreen() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const auto layout = ComputeOverlayLayout(FromRECT(monitor), FromRECT(work),
                                           AutoHideEdgesOf(monitor, true), lblHotKey.Width(),
                                           lblHotKey.Height());
  const Rect& bounds = layout.bounds;
  // A maximised overlay keeps the bounds the system gives it.
  if (WindowState() != TWindowState::wsMaximized) {
    SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  }
  lblHotKey.SetTop(layout.labelOrigin.y);
  lblHotKey.SetLeft(layout.labelOrigin.x);
  // After a mode change the system may hand the window a fresh surface; paint it whole.
  if (HandleAllocated()) RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void TForm1::FindMonitors() {
  monitors_ = TintedMonitors(store_.AllMonitors());
  std::vector<std::string> ids;
  for (const AttachedMonitor& monitor : monitors_) ids.push_back(monitor.id);
  settings_.SetAttached(std::move(ids));
}

void TForm1::ScreensChanged() {
  FindMonitors();
  FitToScreens();
}

void TForm1::FitToScreens() {
  FitToScreen();
  otherMonitors_.Fit(monitors_, store_.AllMonitors());
  ShowSettings();
  otherMonitors_.Show(ShownWindow() != nullptr);
}

void TForm1::FormShow(TObject*) {
  // Hiding the application window takes away its taskbar button, the only way to
  // restore a minimised overlay: so the overlay is never shown minimised.
  if (WindowState() == TWindowState::wsMinimized) SetWindowState(TWindowState::wsNormal);
  ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm1::A1Click(TObject*) { OpenHomePage(Handle()); }

// The dialog's loop must not run inside whatever loop is handling this click.
void TForm1::O1Click(TObject*) { Application->Queue([this] { ShowSettingsDialog(*this); }); }

void TForm1::ExitX1Click(TObject*) { Close(); }

void TForm1::WMHotKey(WPARAM id) { hotKeys_.Press(id); }

void TForm1::TakeKeysIfFree() {
  hotKeys_.TakeIfFree(Handle());
  KeysChanged();
}

void TForm1::KeysChanged() {
  const bool holds = HoldsSettingsKey();
  MarkCopy(WindowHandle(), holds);
  if (holds) return;
  // A holder that is killed tells no one: only its process's end can.
  for (const RunningCopy& copy : OtherRunningCopies()) {
    if (copy.holdsSettingsKey) hotKeys_.TakeWhenEnded(WindowHandle(), copy.processId);
  }
}

void TForm1::AddKeys() {
  for (const ProgramKey& key : kProgramKeys) {
    if (IsQuickKey(key) && !store_.QuickKeys()) continue;
    hotKeys_.Add(std::string(key.atomName), MOD_ALT | MOD_CONTROL | (key.shift ? MOD_SHIFT : 0),
                 key.virtualKey,
                 [this, action = key.action] { KeyPressed(action); });
  }
}

void TForm1::KeyPressed(KeyAction action) {
  switch (action) {
    case KeyAction::OpenSettings: {
      // On the monitor the user is at.
      POINT pointer{};
      const auto here = GetCursorPos(&pointer) ? MonitorIndexAt(monitors_, pointer) : std::nullopt;
      ShowSettingsDialog(*this, here.value_or(0));
      break;
    }
    case KeyAction::Darker:
      quick_.StepOpacityBy(1);
      break;
    case KeyAction::Lighter:
      quick_.StepOpacityBy(-1);
      break;
    case KeyAction::Toggle:
      ToggleTint();
      break;
    case KeyAction::DarkerHere:
      quick_.StepOpacityHereBy(1);
      break;
    case KeyAction::LighterHere:
      quick_.StepOpacityHereBy(-1);
      break;
  }
}

bool TForm1::HoldsSettingsKey() const noexcept { return hotKeys_.Holds(kHotKeyAtomName); }

void TForm1::DialogFollows(SettingsChange change) {
  if (frmOptions) frmOptions->ShowChanged(change);
}

// The program's one deliberate swallow.
void TForm1::ToggleTint() noexcept {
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

bool TForm1::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (hotKeys_.HandleMessage(WindowHandle(), msg, wParam)) {
    KeysChanged();
    return true;
  }
  if (HandleFatalCleanupRequest(msg) || trayIcon_.HandleMessage(msg, lParam) ||
      quick_.HandleMessage(msg, lParam, result)) {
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
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) ScreensChanged();
      return false;
    case WM_DISPLAYCHANGE:
      ScreensChanged();
      return false;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMRESUMEAUTOMATIC) ScreensChanged();
      return false;
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_SESSION_UNLOCK) ScreensChanged();
      return false;
    case WM_WINDOWPOSCHANGED:
      // Shown, hidden, minimised or restored: the other monitors follow.
      otherMonitors_.Show(ShownWindow() != nullptr);
      return false;
    case WM_HOTKEY:
      // Inside the tray menu's loop the dialog would find the menu holding the mouse
      // capture: the menu is ended and the hotkey handled after its loop has returned.
      Application->Queue([this, wParam] { WMHotKey(wParam); });
      return true;
    default:
      return false;
  }
}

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
