/*
 * Measures the wait from the last write that Written recorded: 200 ms into a 500 ms interval
 * leaves 300.
 */
#include "save_throttle.h"

namespace st {

std::chrono::milliseconds SaveThrottle::Changed(Clock::time_point now) const {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  if (!lastWrite_ || now < *lastWrite_) return milliseconds(0);
  const auto since = duration_cast<milliseconds>(now - *lastWrite_);
  return since >= interval_ ? milliseconds(0) : interval_ - since;
}

}  // namespace st
