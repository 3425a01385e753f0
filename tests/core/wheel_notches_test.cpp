/*
 * Checks how wheel deltas become whole notches of 120 units. A WheelNotches object keeps the part
 * of a notch not yet reported, and each Turned call adds its delta to that part, so the results
 * depend on the order of calls. Each test therefore starts with a fresh object.
 */
#include "wheel_notches.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using st::WheelNotches;

TEST(WheelNotches, EachWholeNotchCountsOnceWithItsDirection) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(-120), -1);
  EXPECT_EQ(wheel.Turned(120), 1);
  EXPECT_EQ(wheel.Turned(360), 3);
  EXPECT_EQ(wheel.Turned(-240), -2);
  EXPECT_EQ(wheel.Turned(0), 0);
}

TEST(WheelNotches, PartsOfANotchAddUpUntilAWholeOneIsTurned) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(40), 0);
  EXPECT_EQ(wheel.Turned(40), 0);
  EXPECT_EQ(wheel.Turned(40), 1);
  EXPECT_EQ(wheel.Turned(-30), 0);
  EXPECT_EQ(wheel.Turned(-30), 0);
  EXPECT_EQ(wheel.Turned(-30), 0);
  EXPECT_EQ(wheel.Turned(-30), -1);
}

TEST(WheelNotches, WhatIsLeftOfANotchCarriesIntoTheNext) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(200), 1);  // 80 left
  EXPECT_EQ(wheel.Turned(40), 1);
  EXPECT_EQ(wheel.Turned(-150), -1);  // -30 left
  // -30 kept from the last call and -90 make exactly -120, one notch back.
  EXPECT_EQ(wheel.Turned(-90), -1);
}

TEST(WheelNotches, TurningBackTakesAPartAway) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(100), 0);
  EXPECT_EQ(wheel.Turned(-100), 0);
  EXPECT_EQ(wheel.Turned(100), 0) << "the first part was taken back";
  EXPECT_EQ(wheel.Turned(-219), 0) << "from 100 forward, 119 back is less than a notch";
  EXPECT_EQ(wheel.Turned(-1), -1);
}

TEST(WheelNotches, AResetDropsThePart) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(-90), 0);
  wheel.Reset();
  // Without the reset the two turns would add up to -180 and report -1 here.
  EXPECT_EQ(wheel.Turned(-90), 0);
  EXPECT_EQ(wheel.Turned(-30), -1);
}

TEST(WheelNotches, ExtremeDeltasDoNotOverflow) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.Turned(119), 0);
  // The sum must be formed in a type wider than int, since 119 + INT_MAX does not fit one; the
  // quotient, 17895698, does.
  EXPECT_EQ(wheel.Turned(INT_MAX), (119LL + INT_MAX) / 120);
  WheelNotches back;
  EXPECT_EQ(back.Turned(-119), 0);
  EXPECT_EQ(back.Turned(INT_MIN), (-119LL + INT_MIN) / 120);
}

}  // namespace
