#include "wheel_notches.h"

namespace st {

int WheelNotches::Turned(int delta) noexcept {
  // Summed wide: a delta near the int's limits must not overflow.
  const long long sum = static_cast<long long>(partial_) + delta;
  const long long whole = sum / kNotch;
  partial_ = static_cast<int>(sum - whole * kNotch);
  return static_cast<int>(whole);
}

}  // namespace st
