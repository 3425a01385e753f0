#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include "driver.h"

namespace e2e {
namespace {

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Where the hotkey label's text lies, read off the screen near the work area's corner.
RECT LabelInk(const RECT& work) {
  const RECT corner{work.right - 300, work.bottom - 60, work.right, work.bottom};
  return InkBounds(corner, GetSysColor(COLOR_BTNHIGHLIGHT));
}

void ExpectFitted(HWND overlay) {
  const RECT work = WorkArea();
  const RECT r = WindowRect(overlay);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.bottom, work.bottom);
  RECT ink{};
  WaitUntil([&] {  // painted a moment later
    ink = LabelInk(work);
    return ink.right > ink.left;
  }, 3s);
  EXPECT_LE(ink.right, work.right - 2);
  EXPECT_GE(ink.right, work.right - 2 - 8);
  EXPECT_LE(ink.bottom, work.bottom - 2);
  EXPECT_GE(ink.bottom, work.bottom - 2 - 6);
}

// Knocked out of place from outside, the overlay refits on either message that a
// change of the display or of the work area brings, and on no other setting. The
// messages are delivered by the test: Wine passes neither a new strut nor, reliably,
// a RandR mode switch on to running programs.
TEST(Resilience, BothChangeMessagesRefitTheOverlayEvenWhileItIsHidden) {
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const RECT fitted = WindowRect(overlay);
  auto knock = [&] {
    SetWindowPos(overlay, nullptr, 40, 50, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    return WaitUntil([&] { return WindowRect(overlay).right == 340; }, 2s);
  };
  auto refitted = [&] {
    return WaitUntil([&] {
      const RECT r = WindowRect(overlay);
      return EqualRect(&r, &fitted) != FALSE;
    }, 3s);
  };

  ASSERT_TRUE(knock());
  // A setting change carries a string, so it is sent, never posted.
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(overlay, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0, SMTO_ABORTIFHUNG, 2000,
                      &answer);
  Pump(500ms);
  EXPECT_EQ(WindowRect(overlay).right, 340) << "an unrelated setting refitted the overlay";

  SendMessageTimeoutW(overlay, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 2000,
                      &answer);
  EXPECT_TRUE(refitted());

  // The label is painted in the client area, so it stays in the corner when refitted.
  ExpectFitted(overlay);

  ASSERT_TRUE(knock());
  ShowWindow(overlay, SW_HIDE);
  PostMessageW(overlay, WM_DISPLAYCHANGE, 24,
               MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_TRUE(refitted());
  EXPECT_FALSE(IsWindowVisible(overlay));
}

// Wine's shell does not come back once its process has ended (a new explorer exits at
// once), so the test takes the icon away as a restarting taskbar loses it, and then
// sends what a new taskbar broadcasts.
TEST(Resilience, TheIconComesBackWhenTheTaskbarIsCreatedAgainAndItsMenuWorks) {
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 3s));

  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
  nid.hWnd = overlay;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
  ASSERT_FALSE(tray::HasIcon(overlay));

  SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 3s));

  ASSERT_NE(tray::OpenMenu(0), nullptr);
  PressKey('X');
  EXPECT_TRUE(app.WaitForExit(5s));
  EXPECT_FALSE(tray::HasIcon(overlay));
}

// Takes away, once the test's copies have gone, what a log-off would: the reference
// that a copy ended without its cleanup left behind.
struct StaleAtomCleanup {
  ~StaleAtomCleanup() { hotkey::ForgetAtomOfKilledCopies(); }
};

// A variant of the program whose first offer of the icon the shell does not take, as
// at a log-on where the shell is not up yet: the icon comes a moment later all the same,
// with no "TaskbarCreated" to prompt it, and goes with the program's exit.
TEST(Resilience, AnIconTheShellCouldNotTakeAtStartIsAddedShortlyAfter) {
  const std::wstring exe = BuiltPath(ST_LATE_SHELL_PROGRAM);
  const auto started = std::chrono::steady_clock::now();
  Program app({.exe = exe});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 8s)) << "the icon never came";
  // Not at the first offer, made during start-up, but at the next, two seconds on.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1900ms);
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay); }, 3s));
  ASSERT_TRUE(app.Close());
  EXPECT_EQ(app.ExitCode(), 0u);
  EXPECT_FALSE(tray::HasIcon(overlay));
}

TEST(Resilience, AStaleAtomDoesNotCostTheHotKeyButALiveCopyStillKeepsIt) {
  ASSERT_EQ(hotkey::Atom(), 0);
  StaleAtomCleanup cleanup;
  ASSERT_EQ(desktop::RunAndWait(AtomLeakerPath(), L"", 10s), 0u);
  ASSERT_NE(hotkey::Atom(), 0);

  auto first = std::make_unique<Program>();
  ASSERT_NE(first->WaitForOverlay(), nullptr);
  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(*first);
  ASSERT_TRUE(dialog) << "the stale atom kept the hotkey from the new copy";
  SettingsDialog::Close(*first);
  hotkey::ExpectASecondCopyGetsNone(*first);
  ASSERT_TRUE(first->Close());
  first.reset();
  // The copy gave back only the reference it added: no copy can tell a stale reference
  // from a live copy's, so the stale one stays, and the next copy takes over again.
  EXPECT_NE(hotkey::Atom(), 0);
  hotkey::ExpectANextCopyGetsIt();
}

}  // namespace
}  // namespace e2e
