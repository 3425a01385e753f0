/*
 * Checks two rules of Apply: observers run in the order they subscribed and already see the new
 * values, and an exception from one of them comes out of Apply with those values kept.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "overlay_settings.h"

namespace {

TEST(OverlaySettings, TellsEachObserverInTurnWithTheNewValuesAlsoWhenNothingChanged) {
  TOverlaySettings settings;
  std::vector<int> heard;
  settings.Subscribe([&] { heard.push_back(1); });
  settings.Subscribe([&] {
    EXPECT_EQ(settings.Color(), 0xFFFFFF);
    EXPECT_EQ(settings.Opacity(), 200);
    heard.push_back(2);
  });
  settings.Apply(0xFFFFFF, 200);
  // The same pair again still makes a full round, hence the second 1, 2 in the expected list.
  settings.Apply(0xFFFFFF, 200);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 2}));
}

TEST(OverlaySettings, AFailingObserverKeepsTheValuesAndStopsTheLaterOnes) {
  TOverlaySettings settings;
  int earlier = 0, later = 0;
  settings.Subscribe([&] { ++earlier; });
  settings.Subscribe([] { throw std::runtime_error("refused"); });
  settings.Subscribe([&] { ++later; });
  EXPECT_THROW(settings.Apply(0x0000FF, 44), std::runtime_error);
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(settings.Color(), 0x0000FF);
  EXPECT_EQ(settings.Opacity(), 44);
}

}  // namespace
