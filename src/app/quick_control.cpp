#include "quick_control.h"

#include <chrono>
#include <string>

#include "app_strings.h"
#include "application.h"
#include "color_grid_rules.h"
#include "exceptions.h"
#include "settings_rules.h"

using namespace st;

namespace {

// A few writes a second at most while the quick keys are held down.
constexpr std::chrono::milliseconds kStepSaveInterval(250);

// The system's own count: the C++ clocks would bring in the threads library's timing
// code and its imports for one reading.
SaveThrottle::Clock::time_point Now() {
  return SaveThrottle::Clock::time_point(std::chrono::milliseconds(GetTickCount64()));
}

}  // namespace

TQuickControl::TQuickControl(TSteeredOverlay& overlay, TSettingsStore& store)
    : overlay_(overlay),
      store_(store),
      query_(RegisterWindowMessageW(std::wstring(kQuickRequestQueryName).c_str())),
      stepSaves_(kStepSaveInterval),
      stepSave_(L"QuickStepSave", [this] { SaveNow(); }) {}

void TQuickControl::StepOpacityBy(int steps) {
  TOverlaySettings& settings = overlay_.Settings();
  {
    TSettingsStore::Deferral deferral(store_);
    settings.Apply(settings.Color(), StepOpacity(settings.Opacity(), steps));
  }
  ShowApplied({.opacity = true});
  SaveStepsWhenDue();
}

void TQuickControl::SaveStepsWhenDue() {
  const auto wait = stepSaves_.Changed(Now());
  if (wait.count() == 0) {
    SaveNow();
  } else if (!stepSave_.Running()) {
    // Without a timer the step is written now rather than risk losing it.
    if (!stepSave_.Start(static_cast<UINT>(wait.count()))) SaveNow();
  }
}

void TQuickControl::SaveNow() {
  stepSave_.Stop();
  store_.SaveUnsaved(overlay_.Settings());
  stepSaves_.Written(Now());
}

void TQuickControl::SaveWaitingStep(IfItFails failure) noexcept {
  try {
    SaveNow();
  } catch (...) {
    if (failure == IfItFails::Report) Application->HandleException(std::current_exception());
  }
}

void TQuickControl::ShowApplied(SettingsChange change) {
  overlay_.DialogFollows(change);
  // As "应用" does. A tint the user hid stays hidden; moving one that is shown again
  // would only churn the window system.
  if (overlay_.WaitsToBeShown()) overlay_.BringBack();
}

std::exception_ptr TQuickControl::Apply(const QuickRequest& request) {
  TOverlaySettings& settings = overlay_.Settings();
  TColor color = settings.Color();
  std::uint8_t opacity = settings.Opacity();
  SettingsChange change;
  for (const QuickStep& step : request) {
    switch (step.action) {
      case QuickAction::Opacity:
        opacity = OpacityFromInteger(step.value);
        change.opacity = true;
        break;
      case QuickAction::Color:
        if (step.value < kGridColors.size()) color = kGridColors[step.value];
        change.color = true;
        break;
      case QuickAction::Darker:
      case QuickAction::Lighter:
        opacity = StepOpacity(opacity, step.action == QuickAction::Darker ? 1 : -1);
        change.opacity = true;
        break;
      default:
        break;
    }
  }
  // One apply, one write, however many values the request named. The overlays show it
  // before the write is tried.
  std::exception_ptr notSaved;
  if (change.color || change.opacity) {
    try {
      settings.Apply(color, opacity);
    } catch (const EIniFileException&) {
      notSaved = std::current_exception();
    }
    ShowApplied(change);
  }
  bool exit = false;
  for (const QuickStep& step : request) {
    const bool shown = IsWindowVisible(overlay_.TintWindow()) != FALSE;
    if (step.action == QuickAction::Toggle || (step.action == QuickAction::Show && !shown) ||
        (step.action == QuickAction::Hide && shown)) {
      overlay_.ToggleTint();
    }
    exit = exit || step.action == QuickAction::Exit;
  }
  // As the tray menu's exit, and never inside the loop of whatever is open.
  if (exit) Application->Queue([&overlay = overlay_] { overlay.CloseProgram(); });
  return notSaved;
}

// The sender tells its user; a box here as well would say it twice.
LRESULT TQuickControl::Receive(const COPYDATASTRUCT& data) {
  if (data.dwData != kQuickRequestTag) return kRequestRefused;
  const auto request = DecodeQuickRequest(data.lpData, data.cbData);
  if (!request) return kRequestRefused;
  return Apply(*request) ? kRequestAppliedNotSaved : kRequestApplied;
}

bool TQuickControl::HandleMessage(UINT msg, LPARAM lParam, LRESULT& result) {
  if (query_ != 0 && msg == query_) {
    result = overlay_.HoldsSettingsKey() ? kHoldsTheHotKey : kRunsWithoutTheHotKey;
    return true;
  }
  if (msg == WM_COPYDATA) {
    result = lParam ? Receive(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : kRequestRefused;
    return true;
  }
  return false;
}
