#include <gtest/gtest.h>

#include <memory>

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
  ExpectANextCopyGetsTheHotKey();
}

// Another program holds Ctrl+Alt+R while it lives.
class ForeignHotKey {
 public:
  ForeignHotKey() : held_(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'R') != FALSE) {}
  ~ForeignHotKey() { Release(); }
  ForeignHotKey(const ForeignHotKey&) = delete;
  ForeignHotKey& operator=(const ForeignHotKey&) = delete;
  bool Held() const noexcept { return held_; }
  void Release() {
    if (held_) UnregisterHotKey(nullptr, 1);
    held_ = false;
  }

 private:
  bool held_;
};

// Three copies live at once. The first adds the atom while another program holds the
// key, so it gets no hotkey; the copies after it take the hotkey over once the key is
// free. Each copy gives back only the atom reference that it added itself, so no exit
// takes the atom from a copy that still counts on it.
TEST(HotKey, EachCopyGivesBackOnlyTheAtomReferenceItAdded) {
  ASSERT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  ForeignHotKey foreign;
  ASSERT_TRUE(foreign.Held());
  auto first = std::make_unique<Program>();
  const HWND firstOverlay = first->WaitForOverlay();
  ASSERT_NE(firstOverlay, nullptr);
  EXPECT_NE(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  PressHotKey();
  Pump(400ms);
  EXPECT_EQ(CountSettingsDialogs(*first), 0);
  foreign.Release();

  {
    Program second;
    ASSERT_NE(second.WaitForOverlay(), nullptr);
    PressHotKey();
    EXPECT_TRUE(WaitForSettingsDialog(second)) << "the free key was not taken over";
    CloseSettingsDialog(second);
    ASSERT_TRUE(second.Close());
  }
  EXPECT_NE(GlobalFindAtomA("ScreenHighMyHotKey"), 0)
      << "a copy deleted the atom that the first copy added";
  // The first copy, without a hotkey, keeps working from its tray icon.
  ASSERT_NE(OpenTrayMenu(0), nullptr);
  PressKey('O');
  EXPECT_TRUE(WaitForSettingsDialog(*first));
  CloseSettingsDialog(*first);

  auto third = std::make_unique<Program>();
  ASSERT_NE(third->WaitForOverlay(), nullptr);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(*third));
  CloseSettingsDialog(*third);
  ASSERT_TRUE(first->Close());
  EXPECT_NE(GlobalFindAtomA("ScreenHighMyHotKey"), 0)
      << "the first copy's exit took the atom from the copy holding the hotkey";
  // A copy started later finds the hotkey taken, and its exit leaves it in place.
  ExpectASecondCopyGetsNoHotKey(*third);
  ASSERT_TRUE(third->Close());
  EXPECT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
}

}  // namespace
}  // namespace e2e
