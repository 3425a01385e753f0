#include "save_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using st::SaveThrottle;
using Clock = SaveThrottle::Clock;

TEST(SaveThrottle, TheFirstChangeAndOneAfterAQuietIntervalAreWrittenAtOnce) {
  SaveThrottle throttle(250ms);
  const Clock::time_point t0{};
  EXPECT_EQ(throttle.Changed(t0), 0ms);
  throttle.Written(t0);
  EXPECT_EQ(throttle.Changed(t0 + 250ms), 0ms);
  EXPECT_EQ(throttle.Changed(t0 + 10s), 0ms);
}

TEST(SaveThrottle, AChangeSoonAfterAWriteWaitsForTheRestOfTheInterval) {
  SaveThrottle throttle(250ms);
  const Clock::time_point t0{};
  throttle.Written(t0);
  const struct {
    std::chrono::milliseconds at, wait;
  } cases[] = {{0ms, 250ms}, {1ms, 249ms}, {100ms, 150ms}, {249ms, 1ms}};
  for (const auto& c : cases) EXPECT_EQ(throttle.Changed(t0 + c.at), c.wait) << c.at.count();
}

// A clock that went back must not hold a change for longer than an interval.
TEST(SaveThrottle, AClockThatWentBackWritesAtOnce) {
  SaveThrottle throttle(250ms);
  const Clock::time_point t0 = Clock::time_point{} + 1h;
  throttle.Written(t0);
  EXPECT_EQ(throttle.Changed(t0 - 1ms), 0ms);
}

// The caller's loop, as the overlay runs it: a write when the wait is zero, otherwise
// one write when the wait it was given ends, whatever changed meanwhile.
TEST(SaveThrottle, ABurstOf50ChangesIn2SecondsIsWrittenAFewTimesASecondAndLast) {
  SaveThrottle throttle(250ms);
  const Clock::time_point t0{};
  std::vector<Clock::time_point> writes;
  std::optional<Clock::time_point> due;
  Clock::time_point lastChange{};
  for (int i = 0; i < 50; ++i) {
    const Clock::time_point now = t0 + i * 40ms;
    if (due && *due <= now) {
      writes.push_back(*due);
      throttle.Written(*due);
      due.reset();
    }
    lastChange = now;
    const auto wait = throttle.Changed(now);
    if (wait == 0ms) {
      writes.push_back(now);
      throttle.Written(now);
      due.reset();
    } else if (!due) {
      due = now + wait;
    }
  }
  ASSERT_TRUE(due) << "the last change must still be due";
  writes.push_back(*due);
  EXPECT_GE(*due, lastChange);
  EXPECT_LE(*due - lastChange, 250ms);
  EXPECT_LE(writes.size(), 10u);
  for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 250ms);
}

}  // namespace
