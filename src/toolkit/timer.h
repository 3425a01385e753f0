#pragma once
#include <windows.h>

#include "component.h"
#include "window_timer.h"

namespace st {

// A periodic timer whose ticks arrive as WM_TIMER on a hidden window of its own. It
// runs while it is enabled, has an interval and has a tick handler, so it starts the
// moment the handler is attached; a handler's exception goes to the central handler
// and the timer keeps running.
class TTimer : public TComponent {
 public:
  // Interval from the description, enabled; a handler given here is attached at once.
  TTimer(TForm& owner, const desc::Component& description, TNotifyEvent onTimer = {});
  ~TTimer() override;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool value);
  unsigned Interval() const noexcept { return interval_; }
  void SetInterval(unsigned value);
  const TNotifyEvent& OnTimer() const noexcept { return onTimer_; }
  void SetOnTimer(TNotifyEvent handler);

  // True while the system counts for this timer.
  bool Running() const noexcept { return clock_.Running(); }

 private:
  // Kills the system timer and sets it again when the timer should run; raises
  // EOutOfResources when the system has none left.
  void UpdateTimer();
  void Tick();

  bool enabled_ = true;
  unsigned interval_;
  TNotifyEvent onTimer_;
  // Its own window, which bears the component's name.
  TWindowTimer clock_;
};

}  // namespace st
