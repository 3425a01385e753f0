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
  {
    TSettingsStore::Deferral deferral(store_);
    overlay_.Settings().StepEach(
        [steps](std::uint8_t opacity) { return StepOpacity(opacity, steps); });
  }
  ShowApplied({.opacity = true});
  SaveStepsWhenDue();
}

void TQuickControl::StepOpacityHereBy(int steps) {
  POINT pointer{};
  const auto here = GetCursorPos(&pointer) ? MonitorIndexAt(overlay_.Monitors(), pointer)
                                           : std::nullopt;
  if (!here || overlay_.Monitors().size() < 2) {
    StepOpacityBy(steps);
    return;
  }
  {
    TSettingsStore::Deferral deferral(store_);
    const Tint tint = overlay_.Settings().Tints().Of(overlay_.Monitors()[*here].id);
    ApplyTo(here, {tint.color, StepOpacity(tint.opacity, steps)});
  }
  ShowApplied({.opacity = true});
  SaveStepsWhenDue();
}

void TQuickControl::ApplyTo(std::optional<std::size_t> monitor, Tint tint) {
  const auto& monitors = overlay_.Monitors();
  // One monitor alone is every monitor: the file keeps the shared tint.
  if (!monitor || monitors.size() < 2) {
    overlay_.Settings().Apply(tint.color, tint.opacity);
  } else {
    const AttachedMonitor& chosen = monitors.at(*monitor);
    overlay_.Settings().ApplyApart(chosen.id, chosen.name, tint);
  }
}

bool TQuickControl::Target(const QuickRequest& request, std::optional<std::size_t>& target) const {
  target.reset();
  if (request.empty() || request.front().action != QuickAction::Monitor) return true;
  const std::uint16_t which = request.front().value;
  const auto& monitors = overlay_.Monitors();
  if (which == kMonitorAll) return true;
  if (which == kMonitorPrimary) {
    if (monitors.empty()) return false;
    target = 0;
    return true;
  }
  if (which == kMonitorCursor) {
    POINT pointer{};
    if (GetCursorPos(&pointer)) target = MonitorIndexAt(monitors, pointer);
    return target.has_value();
  }
  if (which < 1 || which > monitors.size()) return false;
  target = which - 1u;
  return true;
}

bool TQuickControl::CanApply(const QuickRequest& request) const {
  std::optional<std::size_t> target;
  return Target(request, target);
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
  std::optional<std::size_t> target;
  if (!Target(request, target)) return nullptr;
  TOverlaySettings& settings = overlay_.Settings();
  const auto& monitors = overlay_.Monitors();
  Tint tint = target ? settings.Tints().Of(monitors.at(*target).id) : settings.Tints().Shared();
  SettingsChange change;
  bool stepsOnly = true;
  for (const QuickStep& step : request) {
    switch (step.action) {
      case QuickAction::Opacity:
        tint.opacity = OpacityFromInteger(step.value);
        change.opacity = true;
        stepsOnly = false;
        break;
      case QuickAction::Color:
        if (step.value < kGridColors.size()) tint.color = kGridColors[step.value];
        change.color = true;
        stepsOnly = false;
        break;
      case QuickAction::Darker:
      case QuickAction::Lighter:
        tint.opacity = StepOpacity(tint.opacity, step.action == QuickAction::Darker ? 1 : -1);
        change.opacity = true;
        break;
      default:
        break;
    }
  }
  // One apply, one write, however many values the request named. The overlays show it
  // before the write is tried. Steps alone, for every monitor, step each from its own.
  std::exception_ptr notSaved;
  if (change.color || change.opacity) {
    try {
      if (stepsOnly && !target) {
        // In the request's order: a step clamped at an end is not made up later.
        settings.StepEach([&](std::uint8_t opacity) {
          for (const QuickStep& step : request) {
            if (step.action == QuickAction::Darker) opacity = StepOpacity(opacity, 1);
            if (step.action == QuickAction::Lighter) opacity = StepOpacity(opacity, -1);
          }
          return opacity;
        });
      } else {
        ApplyTo(target, tint);
      }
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
  if (!request || !CanApply(*request)) return kRequestRefused;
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
