/*
 * Starts and stops one window timer so that it matches three settings: each setter stores its
 * value and lets UpdateTimer decide afresh.
 */
#include "timer.h"

#include <string>

#include "exceptions.h"
#include "fault_injection.h"

namespace st {

TTimer::TTimer(TForm& owner, const desc::Component& d, TNotifyEvent onTimer)
    : TComponent(owner, d),
      interval_(d.interval),
      clock_(std::wstring(Name().begin(), Name().end()), [this] { Tick(); }) {
  // Attaching the handler may start the clock, so it waits until all members are built.
  if (onTimer) SetOnTimer(std::move(onTimer));
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  clock_.Stop();
  // An interval of 0 means off. The changed setting stays stored even if the start below throws.
  if (interval_ == 0 || !enabled_ || !onTimer_) return;
  if (FaultInjected(FaultPoint::TimerStart) || !clock_.Start(interval_)) {
    throw EOutOfResources(L"Not enough timers available");
  }
}

void TTimer::Tick() {
  // A copy: the handler may replace itself.
  if (const TNotifyEvent handler = onTimer_) handler(this);
}

}  // namespace st
