#include <gtest/gtest.h>

#include "driver.h"
#include "settings_dialog.h"

namespace e2e {
namespace {

void CloseDialog(const Program& app) {
  if (HWND d = VisibleWindowOfClass(app, L"TfrmOptions")) {
    PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitUntil([&] { return !VisibleWindowOfClass(app, L"TfrmOptions"); }, 3s);
  }
}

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
  CloseDialog(app);
  // Closed means destroyed: the dialog exists only while it is open.
  EXPECT_TRUE(WaitUntil([&] { return CountSettingsDialogs(app) == 0; }, 2s));
}

TEST(HotKey, BelongsToTheFirstCopyOnlyAndPassesOnAfterItsNormalExit) {
  auto first = std::make_unique<Program>();
  ASSERT_NE(first->WaitForOverlay(), nullptr);
  {
    Program second;
    ASSERT_NE(second.WaitForOverlay(), nullptr);
    PressHotKey();
    EXPECT_TRUE(WaitForSettingsDialog(*first));
    Pump(300ms);
    EXPECT_EQ(CountSettingsDialogs(second), 0);
    CloseDialog(*first);
    ASSERT_TRUE(second.Close());
  }
  // The second copy's exit left the first copy's hotkey and atom alone.
  EXPECT_NE(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(*first));
  CloseDialog(*first);

  ASSERT_TRUE(first->Close());
  first.reset();
  EXPECT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  Program next;
  ASSERT_NE(next.WaitForOverlay(), nullptr);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(next));
  CloseDialog(next);
}

}  // namespace
}  // namespace e2e
