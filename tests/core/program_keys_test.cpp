#include "program_keys.h"

#include <gtest/gtest.h>

#include <set>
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
  } expected[] = {
      {"ScreenHighMyHotKey", 'R', KeyAction::OpenSettings, false},
      {"ScreenTintDarkerHotKey", 0x21, KeyAction::Darker, true},
      {"ScreenTintLighterHotKey", 0x22, KeyAction::Lighter, true},
      {"ScreenTintToggleHotKey", 'T', KeyAction::Toggle, true},
  };
  ASSERT_EQ(std::size(kProgramKeys), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].atom);
    EXPECT_EQ(kProgramKeys[i].atomName, expected[i].atom);
    EXPECT_EQ(kProgramKeys[i].virtualKey, expected[i].key);
    EXPECT_EQ(kProgramKeys[i].action, expected[i].action);
    EXPECT_EQ(IsQuickKey(kProgramKeys[i]), expected[i].quick);
  }
}

// Two keys on one atom would hold each other's registration; two on one key, the second
// could never be taken.
TEST(ProgramKeys, EachHasAnAtomAndAKeyOfItsOwn) {
  std::set<std::string_view> atoms;
  std::set<unsigned> keys;
  for (const ProgramKey& key : kProgramKeys) {
    EXPECT_TRUE(atoms.insert(key.atomName).second) << key.atomName;
    EXPECT_TRUE(keys.insert(key.virtualKey).second) << key.atomName;
  }
}

}  // namespace
