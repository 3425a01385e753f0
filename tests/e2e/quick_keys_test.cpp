/*
 * Presses the shortcuts that step or toggle the tint and checks what follows in the overlay's
 * alpha, the screen, the settings dialog and the settings file. The program reacts in its own
 * process, so expected changes are polled for with a timeout, while a fixed pause precedes a check
 * that nothing changed. A darker step adds 16 to the alpha and a lighter one takes 16 away, which
 * gives the numbers expected throughout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "driver.h"

namespace e2e {
namespace {

// The keys' atoms, written out: a test that took them from the program could not find
// them wrong.
constexpr const char* kQuickKeyAtoms[] = {"ScreenTintDarkerHotKey", "ScreenTintLighterHotKey",
                                          "ScreenTintToggleHotKey"};

// VK_PRIOR is Page Up and VK_NEXT is Page Down, so Page Up raises the alpha.
void PressDarker() { PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR}); }
void PressLighter() { PressKeys({VK_CONTROL, VK_MENU, VK_NEXT}); }
void PressToggle() { PressKeys({VK_CONTROL, VK_MENU, 'T'}); }

bool WaitForAlpha(const Program& app, int alpha, Ms timeout = 3s) {
  return WaitUntil([&] { return app.OverlayAlpha() == alpha; }, timeout);
}

bool WaitForFile(const Program& app, const std::string& bytes, Ms timeout = 3s) {
  return WaitUntil([&] { return ReadFileBytes(app.IniPath()) == bytes; }, timeout);
}

// The global atom table is shared between processes, so this tells which names exist at all, not
// which copy added them. Each name found adds one.
int QuickAtomsPresent() {
  int present = 0;
  for (const char* name : kQuickKeyAtoms) present += GlobalFindAtomA(name) != 0;
  return present;
}

struct StepCase {
  const char* name;
  void (*press)();
  // Serves both as the alpha to wait for, once converted, and as the text expected in the file.
  const char* av;
};

TEST(QuickKeys, ThreeStepsFrom127ReachTheScreenAndTheFile) {
  // Three steps make 127 + 48 = 175 or 127 - 48 = 79. Each case launches its own program, so the
  // second starts from 127 again.
  const StepCase cases[] = {{"darker", &PressDarker, "175"}, {"lighter", &PressLighter, "79"}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Program app({.ini = settings_file::Bytes("10", "127")});
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    for (int i = 0; i < 3; ++i) c.press();
    EXPECT_TRUE(WaitForAlpha(app, std::atoi(c.av))) << app.OverlayAlpha();
    EXPECT_TRUE(WaitForFile(app, settings_file::Bytes("10", c.av))) << ReadFileBytes(app.IniPath());
  }
}

TEST(QuickKeys, StepsStopAtTheDialogsBounds) {
  Program app({.ini = settings_file::Bytes("10", "250")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  // 250 + 16 would be 266, so the step stops at 255.
  PressDarker();
  EXPECT_TRUE(WaitForAlpha(app, 255)) << app.OverlayAlpha();
  PressDarker();
  // The second press should change nothing, so there is no change to wait for; the pause gives a
  // wrong step time to show.
  Pump(300ms);
  EXPECT_EQ(app.OverlayAlpha(), 255);
  EXPECT_TRUE(WaitForFile(app, settings_file::Bytes("10", "255")));
}

TEST(QuickKeys, ToggleHidesAndShowsTheTintWithItsColourAndOpacity) {
  Program app({.ini = settings_file::Bytes("265", "200")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) == RGB(255, 0, 0); }, 3s));
  // Read before the first toggle, so that a write by either press would show in the comparison at
  // the end.
  const std::string file = ReadFileBytes(app.IniPath());

  PressToggle();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay); }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) != RGB(255, 0, 0); }, 3s));
  PressToggle();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) == RGB(255, 0, 0); }, 3s));
  EXPECT_EQ(app.OverlayAlpha(), 200);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), file) << "hiding and showing is not a setting";
}

// The open dialog follows a step, and applying it afterwards keeps the stepped value.
TEST(QuickKeys, StepsWorkWhileTheDialogIsOpenAndItShowsThem) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  hotkey::Press();
  const auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  PressDarker();
  EXPECT_TRUE(WaitForAlpha(app, 143));
  // The one step has to arrive in three places: the overlay, the dialog's text and the file.
  EXPECT_TRUE(WaitUntil([&] { return dialog->SpinText() == L"143"; }, 3s));
  EXPECT_TRUE(WaitForFile(app, settings_file::Bytes("10", "143")));
  SettingsDialog::Close(app);
}

// A step changes the open dialog's opacity only: a colour picked there and not yet
// applied stays picked, and applying it then saves it with the stepped opacity.
TEST(QuickKeys, AStepKeepsTheColourPickedButNotAppliedInTheDialog) {
  constexpr int kRedCell = 9;
  Program app({.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  hotkey::Press();
  const auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  dialog->ClickCell(kRedCell);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));
  PressDarker();
  EXPECT_TRUE(WaitUntil([&] { return dialog->SpinText() == L"143"; }, 3s)) << dialog->SpinText();
  // The file takes the new opacity but keeps colour 10, because the picked cell has not been
  // applied. Only the apply below turns the colour into 265.
  EXPECT_TRUE(WaitForFile(app, settings_file::Bytes("10", "143")));
  EXPECT_EQ(dialog->PickedCell(), kRedCell) << "the step changed the picked colour";
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "143"));
}

TEST(QuickKeys, QuickKeysZeroLeavesThemUnregisteredAndCtrlAltRAlone) {
  const std::string ini = settings_file::Bytes("10", "127") + "QuickKeys=0\r\n";
  Program app({.ini = ini});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  EXPECT_EQ(QuickAtomsPresent(), 0);
  // The dialog's hotkey is separate from the quick keys, so its atom exists even with them turned
  // off.
  EXPECT_NE(hotkey::Atom(), 0);
  // Free for anyone: the program did not register them.
  for (const UINT key : {UINT{VK_PRIOR}, UINT{VK_NEXT}, UINT{'T'}}) {
    // Registering fails while another program holds the same combination, so success shows that it
    // is free. It is released at once, or the test itself would hold the key pressed below.
    EXPECT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, key)) << key;
    UnregisterHotKey(nullptr, 7);
  }
  PressDarker();
  Pump(500ms);
  EXPECT_EQ(app.OverlayAlpha(), 127);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini) << "the key is the user's: never written";
  hotkey::Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(app));
  SettingsDialog::Close(app);
}

TEST(QuickKeys, ClosingTheFirstCopyGivesTheSecondAllFourKeys) {
  auto first = std::make_unique<Program>(LaunchOptions{.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(first->WaitForOverlay(), nullptr);
  Program second(*first, {});
  ASSERT_NE(second.WaitForOverlay(), nullptr);
  EXPECT_EQ(QuickAtomsPresent(), 3);

  ASSERT_TRUE(first->Close());
  first.reset();
  // Each key passes on when the news of the first's exit reaches the second.
  ASSERT_TRUE(WaitUntil(
      [&] {
        // A press that comes before the second copy holds the key moves nothing, so each round
        // tries again from 127. The first one that works gives 143 and ends the loop.
        PressDarker();
        return WaitForAlpha(second, 143, 500ms);
      },
      5s, 0ms))
      << second.OverlayAlpha();
  // Darker has just been shown to work; lighter, toggle and the dialog's hotkey follow, which
  // makes all four.
  PressLighter();
  EXPECT_TRUE(WaitForAlpha(second, 127));
  const HWND overlay = second.FindWindowOfClass(L"TForm1");
  PressToggle();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay); }, 3s));
  PressToggle();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 3s));
  hotkey::Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(second));
  SettingsDialog::Close(second);
  ASSERT_TRUE(second.Close());
  // With both copies closed, an atom still present would mean that a reference to it was left
  // behind.
  EXPECT_EQ(QuickAtomsPresent(), 0);
  EXPECT_EQ(hotkey::Atom(), 0);
}

}  // namespace
}  // namespace e2e
