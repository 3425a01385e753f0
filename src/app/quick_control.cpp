#include "quick_control.h"

#include <chrono>
#include <string>

#include "Unit2.h"
#include "app_strings.h"
#include "application.h"
#include "color_grid_rules.h"
#include "settings_rules.h"

using namespace st;

namespace {

// The tray icon's retry timer on the overlay's window is 1.
constexpr UINT_PTR kStepSaveTimer = 0x51534156;
// A few writes a second at most while the quick keys are held down.
constexpr std::chrono::milliseconds kStepSaveInterval(250);

// The system's own count: the C++ clocks would bring in the threads library's timing
// code and its imports for one reading.
SaveThrottle::Clock::time_point Now() {
  return SaveThrottle::Clock::time_point(std::chrono::milliseconds(GetTickCount64()));
}

}  // namespace

TQuickControl::TQuickControl(TTintedOverlay& tinted, TSettingsStore& store, Overlay overlay)
    : tinted_(tinted),
      store_(store),
      overlay_(std::move(overlay)),
      query_(RegisterWindowMessageW(std::wstring(kQuickRequestQueryName).c_str())),
      stepSaves_(kStepSaveInterval) {}

void TQuickControl::AddKeysTo(THotKeys& keys) {
  keys.Add(std::string(kDarkerHotKeyAtomName), MOD_ALT | MOD_CONTROL, VK_PRIOR,
           [this] { StepOpacityBy(1); });
  keys.Add(std::string(kLighterHotKeyAtomName), MOD_ALT | MOD_CONTROL, VK_NEXT,
           [this] { StepOpacityBy(-1); });
  keys.Add(std::string(kToggleHotKeyAtomName), MOD_ALT | MOD_CONTROL, 'T',
           [this] { overlay_.toggle(); });
}

void TQuickControl::StepOpacityBy(int steps) {
  TOverlaySettings& settings = tinted_.Settings();
  {
    TSettingsStore::Deferral deferral(store_);
    settings.Apply(settings.Color(), StepOpacity(settings.Opacity(), steps));
  }
  ShowApplied();
  SaveStepsWhenDue();
}

void TQuickControl::SaveStepsWhenDue() {
  const auto wait = stepSaves_.Changed(Now());
  if (wait.count() == 0) {
    SaveNow();
  } else if (!stepSaveDue_) {
    stepSaveDue_ = SetTimer(overlay_.window(), kStepSaveTimer, static_cast<UINT>(wait.count()), nullptr) != 0;
    // Without a timer the step is written now rather than risk losing it.
    if (!stepSaveDue_) SaveNow();
  }
}

void TQuickControl::SaveNow() {
  KillTimer(overlay_.window(), kStepSaveTimer);
  stepSaveDue_ = false;
  store_.SaveUnsaved(tinted_.Settings());
  stepSaves_.Written(Now());
}

void TQuickControl::SaveWaitingStep(IfItFails failure) noexcept {
  try {
    SaveNow();
  } catch (...) {
    if (failure == IfItFails::Report) Application->HandleException(std::current_exception());
  }
}

void TQuickControl::ShowApplied() {
  if (frmOptions) frmOptions->ShowSettings();
  // Where the overlay already is, moving it again would only churn the window system.
  if (IsIconic(overlay_.window())) tinted_.BringBack();
}

void TQuickControl::Apply(const QuickRequest& request) {
  TOverlaySettings& settings = tinted_.Settings();
  TColor color = settings.Color();
  std::uint8_t opacity = settings.Opacity();
  bool applies = false;
  for (const QuickStep& step : request) {
    switch (step.action) {
      case QuickAction::Opacity:
        opacity = OpacityFromInteger(step.value);
        applies = true;
        break;
      case QuickAction::Color:
        if (step.value < kGridColors.size()) color = kGridColors[step.value];
        applies = true;
        break;
      case QuickAction::Darker:
      case QuickAction::Lighter:
        opacity = StepOpacity(opacity, step.action == QuickAction::Darker ? 1 : -1);
        applies = true;
        break;
      default:
        break;
    }
  }
  // One apply, one write, however many values the request named.
  if (applies) {
    settings.Apply(color, opacity);
    ShowApplied();
  }
  bool exit = false;
  for (const QuickStep& step : request) {
    const bool shown = IsWindowVisible(overlay_.window()) != FALSE;
    if (step.action == QuickAction::Toggle || (step.action == QuickAction::Show && !shown) ||
        (step.action == QuickAction::Hide && shown)) {
      overlay_.toggle();
    }
    exit = exit || step.action == QuickAction::Exit;
  }
  // As the tray menu's exit, and never inside the loop of whatever is open.
  if (exit) Application->Queue([close = overlay_.close] { close(); });
}

bool TQuickControl::Receive(const COPYDATASTRUCT& data) {
  if (data.dwData != kQuickRequestTag) return false;
  const auto request = DecodeQuickRequest(data.lpData, data.cbData);
  if (!request) return false;
  Apply(*request);
  return true;
}

bool TQuickControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (query_ != 0 && msg == query_) {
    result = overlay_.holdsSettingsKey() ? kHoldsTheHotKey : kRunsWithoutTheHotKey;
    return true;
  }
  if (msg == WM_COPYDATA) {
    result = lParam && Receive(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return true;
  }
  if (msg == WM_TIMER && wParam == kStepSaveTimer) {
    SaveNow();
    return true;
  }
  return false;
}
