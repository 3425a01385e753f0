#pragma once

namespace st {

// Points where a test build makes a system resource fail on purpose, so that the
// program's failure paths can be proven where the system would not fail by itself.
enum class FaultPoint {
  TimerStart, BrowserCreate, BrowserNavigate, TrayIconAdd, Paint, MessageQueue
};

void InjectFault(FaultPoint point, bool active = true) noexcept;
bool FaultInjected(FaultPoint point) noexcept;

}  // namespace st
