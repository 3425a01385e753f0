#include <gtest/gtest.h>

#include "driver.h"
#include "settings_dialog.h"

namespace e2e {
namespace {

TEST(HotKey, OpensOneDialogAtATimeAndOnlyForCtrlAltR) {
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);

  struct Chord {
    const char* name;
    std::initializer_list<WORD> keys;
  };
  const Chord wrong[] = {{"Ctrl+Alt+Shift+R", {VK_CONTROL, VK_MENU, VK_SHIFT, 'R'}},
                         {"Alt+R", {VK_MENU, 'R'}},
                         {"Ctrl+R", {VK_CONTROL, 'R'}}};
  for (const auto& chord : wrong) {
    PressKeys(chord.keys);
    Pump(400ms);
    EXPECT_EQ(CountSettingsDialogs(app), 0) << chord.name;
  }

  PressHotKey();
  ASSERT_TRUE(WaitForSettingsDialog(app));
  PressHotKey();
  Pump(500ms);
  EXPECT_EQ(CountSettingsDialogs(app), 1);
  CloseSettingsDialog(app);
  // Closed means destroyed: the dialog exists only while it is open.
  EXPECT_TRUE(WaitUntil([&] { return CountSettingsDialogs(app) == 0; }, 2s));
}

TEST(HotKey, BelongsToTheFirstCopyOnlyAndPassesOnAfterItsNormalExit) {
  auto first = std::make_unique<Program>();
  ASSERT_NE(first->WaitForOverlay(), nullptr);
  ExpectASecondCopyGetsNoHotKey(*first);

  ASSERT_TRUE(first->Close());
  first.reset();
  EXPECT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  Program next;
  ASSERT_NE(next.WaitForOverlay(), nullptr);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(next));
  CloseSettingsDialog(next);
}

}  // namespace
}  // namespace e2e
