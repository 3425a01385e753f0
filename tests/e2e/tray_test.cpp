#include <gtest/gtest.h>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

// The message the icon's notifications reach the overlay with.
constexpr UINT kTrayMessage = 34748;
constexpr wchar_t kTitle[] = L"Tarvelo屏幕色彩亮度调节器";

// A running copy with its overlay up and its icon, the first in the tray.
class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before the overlay takes the foreground, while X's pointer can still be moved.
    parked_ = POINT{GetSystemMetrics(SM_CXSCREEN) * 3 / 4, GetSystemMetrics(SM_CYSCREEN) * 3 / 4};
    ASSERT_TRUE(MovePointerTo(parked_.x, parked_.y));
    app_ = std::make_unique<Program>(LaunchOptions{.ini = settings_file::Bytes("265", "150")});
    overlay_ = app_->WaitForOverlay();
    ASSERT_NE(overlay_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay_); }, 3s));
    ASSERT_TRUE(tray::IconCentre(0));
  }

  HWND RightClickIcon() { return tray::OpenMenu(0); }
  // Moves down the menu's items, separators skipped, and picks one.
  void PickItem(int downPresses) {
    for (int i = 0; i < downPresses; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    WaitUntil([] { return VisiblePopupMenu() == nullptr; }, 3s);
  }

  BrowserStandIn browser_{LaunchRecorderPath()};  // before the program, which inherits where it records
  std::unique_ptr<Program> app_;
  HWND overlay_ = nullptr;
  POINT parked_{};  // where X's pointer stays once the overlay is up
};

TEST_F(TrayTest, TheIconCarriesTheTitleAsItsTip) {
  EXPECT_EQ(tray::Tips(), std::vector<std::wstring>{kTitle});
}

// Pressed while another window is active, the menu opens where the button went down,
// not where the pointer was parked, and its owner, the overlay, takes the foreground,
// without which the menu would not close at a click elsewhere.
TEST_F(TrayTest, ARightButtonPressOpensTheMenuAtThePressAndTheOverlayTakesTheForeground) {
  Backdrop active({100, 100, 500, 400}, RGB(0, 200, 0));
  SetForegroundWindow(active.Handle());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == active.Handle(); }, 3s));
  const auto icon = tray::IconUnderPointer(0);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->x != parked_.x || icon->y != parked_.y);
  // Wine keeps two records of the pointer: its own, which the injected press moves and
  // the program reads while it is under 100 ms old, and X's, read after that, which
  // injected input does not move while the overlay holds X's pointer. Setting it moves
  // both, so either reading finds the press.
  ASSERT_TRUE(SetCursorPos(icon->x, icon->y));
  POINT pressed{};
  const HWND menu = tray::OpenMenu(0, &pressed);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(pressed.x == icon->x && pressed.y == icon->y) << "the icon moved";
  const RECT r = WindowRect(menu);
  EXPECT_TRUE(r.left == pressed.x && r.top == pressed.y)
      << "menu at (" << r.left << "," << r.top << "), pressed at (" << pressed.x << ","
      << pressed.y << "), pointer parked at (" << parked_.x << "," << parked_.y << ")";
  EXPECT_EQ(GetForegroundWindow(), overlay_);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; }, 3s));
  EXPECT_TRUE(IsWindowVisible(overlay_));
}

// As the shell sends it for a press on the icon, whoever sent it.
TEST_F(TrayTest, ARightPressNotifiedWithTheTrayMessageOpensTheMenu) {
  PostMessageW(overlay_, kTrayMessage, 0, WM_RBUTTONDOWN);
  ASSERT_TRUE(WaitUntil([] { return VisiblePopupMenu() != nullptr; }, 3s)) << "no menu opened";
  EXPECT_EQ(desktop::ProcessOf(VisiblePopupMenu()), app_->Pid());
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; }, 3s));
}

TEST_F(TrayTest, OtherNotificationsOpenNothingAndHideNothing) {
  const auto icon = tray::IconUnderPointer(0);
  ASSERT_TRUE(icon);
  Click(icon->x, icon->y);
  Pump(600ms);  // longer than a double-click would take
  for (LPARAM mouse : {WM_RBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDOWN,
                       WM_MBUTTONUP, WM_RBUTTONDBLCLK}) {
    PostMessageW(overlay_, kTrayMessage, 0, mouse);
  }
  Pump(500ms);
  EXPECT_EQ(VisiblePopupMenu(), nullptr);
  EXPECT_TRUE(IsWindowVisible(overlay_));
  EXPECT_EQ(SettingsDialog::Count(*app_), 0);
}

TEST_F(TrayTest, ADoubleClickHidesTheOverlayAndAnotherShowsItUnchanged) {
  const RECT before = WindowRect(overlay_);
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay_); }, 3s));
  EXPECT_FALSE(app_->HasTaskbarButton());
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(500, 400) != RGB(255, 0, 0); }, 3s));

  Pump(600ms);
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay_) != FALSE; }, 3s));
  // Shown by the double-click, it is the active window: keystrokes go to it.
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == overlay_; }, 3s));
  const RECT after = WindowRect(overlay_);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(GetLayered(overlay_)->alpha, 150);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(500, 400) == RGB(255, 0, 0); }, 3s));
  Pump(300ms);
  EXPECT_FALSE(app_->HasTaskbarButton());
}

TEST_F(TrayTest, TheFirstItemHasExplorerOpenTheMakersSite) {
  ASSERT_NE(RightClickIcon(), nullptr);
  PickItem(1);
  const DWORD explorer = browser_.WatchHandOn(app_->Pid(), L"explorer.exe");
  ASSERT_NE(explorer, 0u) << "the program started no Explorer.exe";
  EXPECT_EQ(browser_.Launches(), (std::vector<BrowserStandIn::Launch>{{ST_HOME_PAGE_URL, explorer}}));
  EXPECT_TRUE(app_->Running());
}

TEST_F(TrayTest, TheSettingsItemOpensTheDialogOwnedByTheOverlayAndAboveIt) {
  ASSERT_NE(RightClickIcon(), nullptr);
  PickItem(2);
  auto dialog = SettingsDialog::WaitFor(*app_);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetWindow(dialog->wnd, GW_OWNER), overlay_);
  EXPECT_FALSE(app_->HasTaskbarButton());
  bool overlayBelow = false;
  for (HWND w = GetWindow(dialog->wnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == overlay_) overlayBelow = true;
  }
  EXPECT_TRUE(overlayBelow);
  // Drawn above the tint, so its cells read true.
  EXPECT_TRUE(WaitUntil([&] { return dialog->PickedCell() == 9; }, 5s));
  PostMessageW(dialog->wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

TEST_F(TrayTest, ExitEndsTheProgramAndRemovesTheIcon) {
  ASSERT_NE(RightClickIcon(), nullptr);
  PickItem(3);
  EXPECT_TRUE(app_->WaitForExit(5s));
  EXPECT_EQ(app_->ExitCode(), 0u);
  EXPECT_FALSE(tray::HasIcon(overlay_));
  EXPECT_EQ(hotkey::Atom(), 0);
}

TEST_F(TrayTest, ExitWhileTheDialogIsOpenClosesItAndSavesNothingUnapplied) {
  const std::string ini = ReadFileBytes(app_->IniPath());
  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(*app_);
  ASSERT_TRUE(dialog);
  dialog->ClickCell(12);
  dialog->ReplaceSpinText(L"33");

  ASSERT_NE(RightClickIcon(), nullptr);
  PressKey('X');  // the exit item's accelerator
  EXPECT_TRUE(app_->WaitForExit(5s));
  EXPECT_FALSE(tray::HasIcon(overlay_));
  EXPECT_EQ(ReadFileBytes(app_->IniPath()), ini);
}

// The second copy is started from the first one's folder, so both share one file.
TEST_F(TrayTest, EachOfTwoCopiesHasItsOwnIconForItsOwnOverlay) {
  Program second(*app_, {});
  const HWND secondOverlay = second.WaitForOverlay();
  ASSERT_NE(secondOverlay, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(secondOverlay); }, 3s));
  EXPECT_TRUE(tray::HasIcon(overlay_));
  const std::wstring title(kTitle);
  EXPECT_EQ(tray::Tips(), (std::vector<std::wstring>{title, title}));
  ASSERT_TRUE(tray::DoubleClickIcon(1));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(secondOverlay); }, 3s));
  EXPECT_TRUE(IsWindowVisible(overlay_));
  Pump(600ms);
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay_); }, 3s));
  EXPECT_FALSE(IsWindowVisible(secondOverlay));

  // Each copy applies in turn through its own dialog: the file holds the last apply.
  hotkey::Press();
  auto firstDialog = SettingsDialog::WaitFor(*app_);
  ASSERT_TRUE(firstDialog);
  firstDialog->ClickCell(12);
  ClickCentre(firstDialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return SettingsDialog::Count(*app_) == 0; }, 3s));
  ASSERT_NE(tray::OpenMenu(1), nullptr);
  PressKey('O');
  auto secondDialog = SettingsDialog::WaitFor(second);
  ASSERT_TRUE(secondDialog);
  secondDialog->ClickCell(10);
  secondDialog->ReplaceSpinText(L"99");
  ClickCentre(secondDialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return SettingsDialog::Count(second) == 0; }, 3s));
  EXPECT_EQ(ReadFileBytes(app_->IniPath()), settings_file::Bytes("65290", "99"));

  ASSERT_TRUE(second.Close());
  EXPECT_FALSE(tray::HasIcon(secondOverlay));
  EXPECT_TRUE(tray::HasIcon(overlay_));
}

}  // namespace
}  // namespace e2e
