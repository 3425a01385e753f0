#pragma once
// Running the application's messages while a test waits for real timers and windows.
#include <windows.h>

#include <functional>

#include "application.h"
#include "fault_injection.h"

namespace testing_support {

inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD end = GetTickCount() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (GetTickCount() >= end) return false;
    st::Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

inline void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

// Switches a fault point on for one scope.
class FaultGuard {
 public:
  explicit FaultGuard(st::FaultPoint point) : point_(point) { st::InjectFault(point_); }
  ~FaultGuard() { st::InjectFault(point_, false); }
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;

 private:
  st::FaultPoint point_;
};

}  // namespace testing_support
