#pragma once
// Switches a fault point on for one scope.
#include "fault_injection.h"

namespace testing_support {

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
