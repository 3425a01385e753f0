#pragma once
#include <chrono>
#include <optional>

namespace st {

// When a run of quick changes is written: the first at once, then at most one write an
// interval, and the last change always, an interval after the write before it at most.
class SaveThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SaveThrottle(std::chrono::milliseconds interval) : interval_(interval) {}

  // A change at `now`: how long to wait before writing it; zero means now.
  std::chrono::milliseconds Changed(Clock::time_point now) const;
  void Written(Clock::time_point now) { lastWrite_ = now; }

 private:
  std::chrono::milliseconds interval_;
  std::optional<Clock::time_point> lastWrite_;
};

}  // namespace st
