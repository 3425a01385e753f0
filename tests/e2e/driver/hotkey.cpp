#include "hotkey.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop.h"
#include "dialog.h"
#include "program.h"
#include "program_keys.h"

namespace e2e::hotkey {

ATOM Atom() { return GlobalFindAtomA("ScreenHighMyHotKey"); }

void ForgetAtomOfKilledCopies() {
  // Every key's atom, from the program's own table: a key added there is cleaned up too.
  for (const st::ProgramKey& key : st::kProgramKeys) {
    const std::string name(key.atomName);
    // A reference count has no upper bound worth trusting: stop if deleting does nothing.
    for (int i = 0; i < 1000; ++i) {
      const ATOM atom = GlobalFindAtomA(name.c_str());
      if (!atom) break;
      GlobalDeleteAtom(atom);
    }
  }
}

void Press() { desktop::PressKeys({VK_CONTROL, VK_MENU, 'R'}); }

void ExpectASecondCopyGetsNone(const Program& first) {
  {
    Program second;
    ASSERT_NE(second.WaitForOverlay(), nullptr);
    Press();
    EXPECT_TRUE(SettingsDialog::WaitFor(first));
    desktop::Pump(300ms);
    EXPECT_EQ(SettingsDialog::Count(second), 0);
    SettingsDialog::Close(first);
    ASSERT_TRUE(second.Close());
  }
  EXPECT_NE(Atom(), 0);
  Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(first));
  SettingsDialog::Close(first);
}

void ExpectANextCopyGetsIt() {
  Program next;
  ASSERT_NE(next.WaitForOverlay(), nullptr);
  Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(next));
  SettingsDialog::Close(next);
}

}  // namespace e2e::hotkey
