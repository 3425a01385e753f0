#include "program_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <string_view>

using namespace st;

namespace {

// The keys as the README lists them, written out: a test that took them from the table
// could not find it wrong.
TEST(ProgramKeys, AreTheOnesTheREADMEListsWithTheirAtomsInOrder) {
  const struct {
    std::string_view atom;
    unsigned key;
    KeyAction action;
    bool quick;
    bool shift;
  } expected[] = {
      {"ScreenHighMyHotKey", 'R', KeyAction::OpenSettings, false, false},
      {"ScreenTintDarkerHotKey", 0x21, KeyAction::Darker, true, false},
      {"ScreenTintLighterHotKey", 0x22, KeyAction::Lighter, true, false},
      {"ScreenTintToggleHotKey", 'T', KeyAction::Toggle, true, false},
      {"ScreenTintDarkerHereHotKey", 0x21, KeyAction::DarkerHere, true, true},
      {"ScreenTintLighterHereHotKey", 0x22, KeyAction::LighterHere, true, true},
  };
  ASSERT_EQ(std::size(kProgramKeys), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].atom);
    EXPECT_EQ(kProgramKeys[i].atomName, expected[i].atom);
    EXPECT_EQ(kProgramKeys[i].virtualKey, expected[i].key);
    EXPECT_EQ(kProgramKeys[i].action, expected[i].action);
    EXPECT_EQ(IsQuickKey(kProgramKeys[i]), expected[i].quick);
    EXPECT_EQ(kProgramKeys[i].shift, expected[i].shift);
  }
}

// Two keys on one atom would hold each other's registration; two on one key, the second
// could never be taken.
TEST(ProgramKeys, EachHasAnAtomAndAKeyOfItsOwn) {
  std::set<std::string_view> atoms;
  std::set<std::pair<unsigned, bool>> keys;
  for (const ProgramKey& key : kProgramKeys) {
    EXPECT_TRUE(atoms.insert(key.atomName).second) << key.atomName;
    EXPECT_TRUE(keys.insert({key.virtualKey, key.shift}).second) << key.atomName;
  }
}

}  // namespace
