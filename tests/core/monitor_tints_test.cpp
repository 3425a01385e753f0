/*
 * Checks how one shared tint and the monitors' own tints are kept together, and which changes are
 * reported as waiting to be saved. Each test starts from the same loaded state, acts on it through
 * the shared tint, a tint set apart or an opacity step, and then reads back both the tints and the
 * pending changes. Changes pile up from call to call until Saved() clears them, so the order of
 * calls inside a test matters.
 */
#include "monitor_tints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace st {
namespace {

constexpr Tint kShared{0x000000, 127};
constexpr Tint kRed{0x0000FF, 50};

// The sum is computed as int, so it can pass 255 before it is capped: 50 gives 66, while 240 would
// reach 256 and gives 255.
std::uint8_t Darker(std::uint8_t opacity) {
  return static_cast<std::uint8_t>(opacity + 16 > 255 ? 255 : opacity + 16);
}

// A laptop panel, its docked monitor apart, and a monitor unplugged that kept its tint.
class MonitorTintsTest : public testing::Test {
 protected:
  void SetUp() override {
    tints.Load(kShared, {{"DOCKED", {L"Dock", kRed}}, {"AWAY", {L"Away", {0x00FF00, 200}}}});
  }
  MonitorTints tints{{}};
  // Spelled "docked" here but "DOCKED" when loaded, so the calls that take this list also have to
  // match ids without regard to case. "AWAY" is left out, which is what makes it unplugged.
  const std::vector<std::string> attached{"PANEL", "docked"};
};

TEST_F(MonitorTintsTest, AMonitorShowsItsOwnTintElseTheSharedOneWhateverTheCaseOfItsId) {
  EXPECT_EQ(tints.Of("PANEL"), kShared);
  EXPECT_EQ(tints.Of("docked"), kRed);
  EXPECT_EQ(tints.Of("DOCKED"), kRed);
  EXPECT_TRUE(tints.IsApart("Docked"));
  EXPECT_FALSE(tints.IsApart("PANEL"));
  EXPECT_FALSE(tints.Changes().Any()) << "what was loaded needs no save";
}

TEST_F(MonitorTintsTest, TheSharedTintTakesBackTheAttachedMonitorsAndLeavesAnUnpluggedOne) {
  tints.SetShared({0x0000FF, 100}, attached);
  EXPECT_EQ(tints.Of("PANEL"), (Tint{0x0000FF, 100}));
  EXPECT_EQ(tints.Of("DOCKED"), (Tint{0x0000FF, 100}));
  EXPECT_EQ(tints.Of("AWAY"), (Tint{0x00FF00, 200})) << "an unplugged monitor keeps its tint";
  EXPECT_TRUE(tints.Changes().shared);
  EXPECT_EQ(tints.Changes().removed, (MonitorIdSet{"DOCKED"}));
  EXPECT_TRUE(tints.Changes().apart.empty());
}

// A monitor can be waiting to be written or to be removed, but not both: going back to the shared
// tint moves PANEL from one set to the other, and setting DOCKED apart again takes it off the
// removals.
TEST_F(MonitorTintsTest, SetApartThenSharedLeavesOnlyTheRemovalToSave) {
  tints.SetApart("PANEL", L"Panel", {0xFFFFFF, 30});
  EXPECT_EQ(tints.Of("PANEL"), (Tint{0xFFFFFF, 30}));
  EXPECT_EQ(tints.Own().at("PANEL").name, L"Panel");
  EXPECT_EQ(tints.Changes().apart, (MonitorIdSet{"PANEL"}));
  EXPECT_FALSE(tints.Changes().shared) << "the title section is not touched";
  tints.SetShared(kShared, attached);
  EXPECT_TRUE(tints.Changes().apart.empty());
  EXPECT_EQ(tints.Changes().removed, (MonitorIdSet{"DOCKED", "PANEL"}));
  tints.SetApart("docked", L"Dock", kRed);
  EXPECT_EQ(tints.Changes().removed, (MonitorIdSet{"PANEL"}))
      << "set apart again: kept, not removed";
  // Written under the new spelling, which the file's section answers to.
  EXPECT_EQ(tints.Changes().apart, (MonitorIdSet{"docked"}));
  tints.Saved();
  EXPECT_FALSE(tints.Changes().Any());
}

TEST_F(MonitorTintsTest, AStepMovesEachAttachedMonitorFromItsOwnOpacity) {
  // PANEL has no tint of its own, so it moves with the shared one, 127 to 143, while DOCKED goes
  // from 50 to 66.
  tints.StepOpacities(&Darker, attached);
  EXPECT_EQ(tints.Of("PANEL").opacity, 143);
  EXPECT_EQ(tints.Of("DOCKED"), (Tint{0x0000FF, 66})) << "its colour stays its own";
  EXPECT_EQ(tints.Of("AWAY").opacity, 200) << "an unplugged monitor is not stepped";
  EXPECT_TRUE(tints.Changes().shared);
  EXPECT_EQ(tints.Changes().apart, (MonitorIdSet{"DOCKED"}));
}

}  // namespace
}  // namespace st
