#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "driver.h"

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
  // Each wrong chord is followed by the quick key Ctrl+Alt+PageDown, whose press reaches
  // the overlay the same way, after it: once its step shows, a dialog the wrong chord
  // had asked for would exist already.
  int alpha = app.OverlayAlpha();
  for (const auto& chord : wrong) {
    PressKeys(chord.keys);
    PressKeys({VK_CONTROL, VK_MENU, VK_NEXT});
    alpha -= 16;
    ASSERT_TRUE(WaitUntil([&] { return app.OverlayAlpha() == alpha; }, 3s))
        << chord.name << ": the step after it never came";
    EXPECT_EQ(SettingsDialog::Count(app), 0) << chord.name;
  }

  hotkey::Press();
  ASSERT_TRUE(SettingsDialog::WaitFor(app));
  hotkey::Press();
  Pump(500ms);
  EXPECT_EQ(SettingsDialog::Count(app), 1);
  SettingsDialog::Close(app);
  // Closed means destroyed: the dialog exists only while it is open.
  EXPECT_TRUE(WaitUntil([&] { return SettingsDialog::Count(app) == 0; }, 2s));
}

TEST(HotKey, BelongsToTheFirstCopyOnlyAndPassesOnAfterItsNormalExit) {
  auto first = std::make_unique<Program>();
  ASSERT_NE(first->WaitForOverlay(), nullptr);
  hotkey::ExpectASecondCopyGetsNone(*first);

  ASSERT_TRUE(first->Close());
  first.reset();
  EXPECT_EQ(hotkey::Atom(), 0);
  hotkey::ExpectANextCopyGetsIt();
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

// Presses Ctrl+Alt+R until the copy's dialog opens: the copy that takes a freed key
// does so when the news reaches it, a moment after the holder has gone.
bool HotKeyOpensTheDialogOf(const Program& app, Ms within = 5s) {
  return WaitUntil(
      [&] {
        hotkey::Press();
        return SettingsDialog::WaitFor(app, 500ms).has_value();
      },
      within, 0ms);
}

// Three copies live at once. The first adds the atom while another program holds the
// key, so it gets no hotkey; the second takes the hotkey over once the key is free, and
// the first takes it back when the second exits. Each copy gives back only the atom
// reference that it added itself, so no exit takes the atom from a copy that counts on it.
TEST(HotKey, EachCopyGivesBackOnlyTheAtomReferenceItAdded) {
  ASSERT_EQ(hotkey::Atom(), 0);
  ForeignHotKey foreign;
  ASSERT_TRUE(foreign.Held());
  auto first = std::make_unique<Program>();
  const HWND firstOverlay = first->WaitForOverlay();
  ASSERT_NE(firstOverlay, nullptr);
  EXPECT_NE(hotkey::Atom(), 0);
  hotkey::Press();
  Pump(400ms);
  EXPECT_EQ(SettingsDialog::Count(*first), 0);
  foreign.Release();

  {
    Program second;
    ASSERT_NE(second.WaitForOverlay(), nullptr);
    hotkey::Press();
    EXPECT_TRUE(SettingsDialog::WaitFor(second)) << "the free key was not taken over";
    SettingsDialog::Close(second);
    ASSERT_TRUE(second.Close());
  }
  EXPECT_NE(hotkey::Atom(), 0) << "a copy deleted the atom that the first copy added";
  EXPECT_TRUE(HotKeyOpensTheDialogOf(*first)) << "the first copy did not take the freed key";
  SettingsDialog::Close(*first);

  auto third = std::make_unique<Program>();
  ASSERT_NE(third->WaitForOverlay(), nullptr);
  hotkey::Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(*first));
  Pump(300ms);
  EXPECT_EQ(SettingsDialog::Count(*third), 0);
  SettingsDialog::Close(*first);
  ASSERT_TRUE(first->Close());
  EXPECT_TRUE(HotKeyOpensTheDialogOf(*third)) << "the third copy did not take the freed key";
  SettingsDialog::Close(*third);
  EXPECT_NE(hotkey::Atom(), 0) << "the copy holding the hotkey holds no atom";
  // A copy started later finds the hotkey taken, and its exit leaves it in place.
  hotkey::ExpectASecondCopyGetsNone(*third);
  ASSERT_TRUE(third->Close());
  EXPECT_EQ(hotkey::Atom(), 0);
}

// Another program holds Ctrl+Alt+R at start, then lets it go. Nothing wakes the copy
// for that; the user's next use of its tray icon has it take the key.
TEST(HotKey, HeldByAnotherProgramAtStartItIsTakenAtTheNextUseOfTheTrayIcon) {
  ForeignHotKey foreign;
  ASSERT_TRUE(foreign.Held());
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  foreign.Release();
  hotkey::Press();
  Pump(500ms);
  EXPECT_EQ(SettingsDialog::Count(app), 0) << "the key was taken without the tray icon's use";

  ASSERT_NE(tray::OpenMenu(0), nullptr);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; }, 2s));
  hotkey::Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(app)) << "the tray icon's use did not take the free key";
  SettingsDialog::Close(app);
  ASSERT_TRUE(app.Close());
  EXPECT_EQ(hotkey::Atom(), 0);
}

// Of the copies still running when the holder exits, exactly one takes the key, and
// the last one takes it when that one exits in turn.
TEST(HotKey, WhenTheCopyHoldingItExitsOneOfTheOthersTakesIt) {
  auto holder = std::make_unique<Program>();
  ASSERT_NE(holder->WaitForOverlay(), nullptr);
  std::vector<std::unique_ptr<Program>> others;
  for (int i = 0; i < 2; ++i) {
    others.push_back(std::make_unique<Program>());
    ASSERT_NE(others.back()->WaitForOverlay(), nullptr);
  }
  hotkey::Press();
  EXPECT_TRUE(SettingsDialog::WaitFor(*holder));
  SettingsDialog::Close(*holder);
  ASSERT_TRUE(holder->Close());

  const auto dialogs = [&] {
    return SettingsDialog::Count(*others[0]) + SettingsDialog::Count(*others[1]);
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        hotkey::Press();
        return WaitUntil([&] { return dialogs() > 0; }, 500ms);
      },
      5s, 0ms))
      << "no running copy took the freed key";
  Pump(300ms);
  EXPECT_EQ(dialogs(), 1) << "more than one copy holds the key";
  const std::size_t taker = SettingsDialog::Count(*others[0]) ? 0 : 1;
  SettingsDialog::Close(*others[taker]);
  ASSERT_TRUE(others[taker]->Close());
  EXPECT_TRUE(HotKeyOpensTheDialogOf(*others[1 - taker]))
      << "the last copy did not take the key when the second holder exited";
  SettingsDialog::Close(*others[1 - taker]);
  ASSERT_TRUE(others[1 - taker]->Close());
  EXPECT_EQ(hotkey::Atom(), 0);
}

// A holder that is killed tells no one: the other copy watches its process and takes
// every key as it ends, with no tray click.
TEST(HotKey, WhenTheHolderIsKilledTheOtherCopyTakesTheKeys) {
  Program holder({.folderHint = L"holder"});
  ASSERT_NE(holder.WaitForOverlay(), nullptr);
  Program other({.folderHint = L"other"});
  ASSERT_NE(other.WaitForOverlay(), nullptr);
  ASSERT_TRUE(HotKeyOpensTheDialogOf(holder)) << "the first copy holds no key";
  SettingsDialog::Close(holder);
  ASSERT_TRUE(WaitUntil([&] { return SettingsDialog::Count(holder) == 0; }, 2s));

  ASSERT_TRUE(TerminateProcess(holder.Process(), 1));
  ASSERT_TRUE(holder.WaitForExit(5s));
  EXPECT_TRUE(HotKeyOpensTheDialogOf(other, 2s)) << "the other copy did not take the key";
  SettingsDialog::Close(other);
  const int alpha = other.OverlayAlpha();
  PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR});
  EXPECT_TRUE(WaitUntil([&] { return other.OverlayAlpha() == alpha + 16; }, 2s))
      << "the quick keys stayed with the killed copy";
  ASSERT_TRUE(other.Close());
  hotkey::ForgetAtomOfKilledCopies();
}

// The holder dies of a fault on a thread other than its window's, as when a library's
// thread fails; only the window's thread can give the key back. When that thread goes
// on with its loop, it does so while the report is still on screen; when it waits for
// the failing thread, the key comes free as the holder's process ends. Either way the
// other copy takes the key without a tray click.
struct ThreadFaultCase {
  const char* name;
  std::wstring (*program)();
  bool freedWhileReported;
};

void PrintTo(const ThreadFaultCase& c, std::ostream* out) { *out << c.name; }

class HotKeyAfterAThreadFault : public testing::TestWithParam<ThreadFaultCase> {};

TEST_P(HotKeyAfterAThreadFault, PassesToTheOtherCopyWithoutATrayClick) {
  const ThreadFaultCase& c = GetParam();
  Program holder({.exe = c.program(), .folderHint = L"holder"});
  const HWND overlay = holder.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  Program other({.folderHint = L"other"});
  ASSERT_NE(other.WaitForOverlay(), nullptr);
  ASSERT_TRUE(HotKeyOpensTheDialogOf(holder)) << "the first copy holds no key";
  SettingsDialog::Close(holder);
  ASSERT_TRUE(WaitUntil([&] { return SettingsDialog::Count(holder) == 0; }, 2s));

  PostMessageW(overlay, WM_CLOSE, 0, 0);  // a second thread of these variants dies of it
  // Wine's minidump writer takes seconds, and far longer on a busy machine.
  const HWND box = holder.WaitForMessageBox(120s);
  ASSERT_NE(box, nullptr) << "no crash report was shown";
  if (!c.freedWhileReported) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(holder.WaitForExit(10s));
  }
  EXPECT_TRUE(HotKeyOpensTheDialogOf(other, 2s)) << "the other copy did not take the key";
  EXPECT_EQ(SettingsDialog::Count(holder), 0);
  SettingsDialog::Close(other);

  if (c.freedWhileReported) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(holder.WaitForExit(10s));
  }
  ASSERT_TRUE(other.Close());
  EXPECT_EQ(hotkey::Atom(), 0);
}

INSTANTIATE_TEST_SUITE_P(HotKey, HotKeyAfterAThreadFault,
                         testing::Values(ThreadFaultCase{"TheWindowsThreadGoesOn",
                                                         &ThreadCrashesProgramPath, true},
                                         ThreadFaultCase{"TheWindowsThreadWaitsForTheFailingOne",
                                                         &CrashesProgramPath, false}),
                         [](const testing::TestParamInfo<ThreadFaultCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace e2e
