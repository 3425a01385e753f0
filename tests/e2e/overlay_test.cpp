#include <gtest/gtest.h>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

TEST(Overlay, IsALayeredClickThroughTopmostPopupOwnedByTheApplicationWindow) {
  Program app({.ini = settings_file::Bytes("10", "200")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);

  const LONG_PTR ex = ExStyle(overlay);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  const LONG_PTR style = Style(overlay);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME));

  const HWND owner = GetWindow(overlay, GW_OWNER);
  EXPECT_EQ(owner, app.ApplicationWindow());
  EXPECT_EQ(ClassName(owner), L"TApplication");

  const auto layered = GetLayered(overlay);
  ASSERT_TRUE(layered);
  EXPECT_EQ(layered->key, 0u);
  EXPECT_EQ(layered->alpha, 200);
  EXPECT_EQ(layered->flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
}

struct PixelCase {
  const char* color;
  COLORREF expected;
};

// Without a compositor the overlay is drawn opaque, so a pixel shows its exact colour.
TEST(Overlay, PaintsTheSettingsColour) {
  const PixelCase cases[] = {{"10", RGB(10, 0, 0)},
                             {"0x0000FF", RGB(255, 0, 0)},
                             {"$FF0A", RGB(10, 255, 0)},
                             {"12abc", RGB(10, 0, 0)},
                             // the four values the grid writes where the offset carries
                             // out of red paint as the colour picked
                             {"265", RGB(255, 0, 0)},
                             {"65545", RGB(255, 255, 0)},
                             {"16711945", RGB(255, 0, 255)},
                             {"16777225", RGB(255, 255, 255)},
                             // every other value paints as stored, carried or not
                             {"32768", RGB(0, 128, 0)},
                             {"260", RGB(4, 1, 0)},
                             {"$FF00", RGB(0, 255, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    Program app({.ini = settings_file::Bytes(c.color, "127")});
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(300, 300) == c.expected; }, 3s))
        << std::hex << ScreenPixel(300, 300);
  }
}

TEST(Overlay, ColourZeroIsKeyedOutSoTheWindowBeneathShows) {
  const COLORREF green = RGB(0, 200, 0);
  Backdrop below({100, 100, 500, 400}, green);
  ASSERT_EQ(ScreenPixel(300, 300), green);
  {
    Program app({.ini = settings_file::Bytes("0", "255")});
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    // Only the label's text is left of the overlay, in its corner.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT corner{work.right - 300, work.bottom - 60, work.right, work.bottom};
    EXPECT_TRUE(WaitUntil(
        [&] {
          const RECT ink = InkBounds(corner, GetSysColor(COLOR_BTNHIGHLIGHT));
          return ink.right > ink.left && ink.right <= work.right - 2 &&
                 ink.right >= work.right - 10;
        },
        3s))
        << "the label's text is not shown";
    EXPECT_EQ(ScreenPixel(300, 300), green);
  }
  // The same backdrop under a colour that is not the key is covered.
  Program app({.ini = settings_file::Bytes("10", "255")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(300, 300) == RGB(10, 0, 0); }, 3s));
}

TEST(Overlay, LetsARealClickThroughToTheWindowBeneathAndStaysInactive) {
  Backdrop below({100, 100, 500, 400}, RGB(0, 200, 0));
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(WindowFromPoint({300, 300}), below.Handle());
  // The overlay activates itself as it is shown; let that happen before the click.
  WaitUntil([&] { return GetForegroundWindow() == overlay; }, 2s);

  Click(300, 250);
  EXPECT_TRUE(WaitUntil([&] { return !below.Clicks().empty(); }, 3s));
  ASSERT_FALSE(below.Clicks().empty());
  EXPECT_EQ(below.Clicks().front().x, 200);
  EXPECT_EQ(below.Clicks().front().y, 150);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == below.Handle(); }, 2s));
  Pump(300ms);
  EXPECT_NE(GetForegroundWindow(), overlay);
  EXPECT_EQ(GetForegroundWindow(), below.Handle());

  // A drag and a turn of the wheel reach the window beneath as well.
  MoveMouse(200, 300);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  MoveMouse(260, 320);
  MoveMouse(320, 340);
  SendMouse(MOUSEEVENTF_LEFTUP);
  SendMouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  SendMouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return below.WheelNotches() == 2 && !below.Drags().empty() && below.Drags().back().x == 220;
      },
      3s))
      << "wheel " << below.WheelNotches() << ", drag points " << below.Drags().size();
  EXPECT_NE(GetForegroundWindow(), overlay);
}

TEST(Overlay, ShowsNoTaskbarButtonAfterStart) {
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  Pump(300ms);
  EXPECT_FALSE(app.HasTaskbarButton());
  EXPECT_FALSE(IsWindowVisible(app.ApplicationWindow()));
}

// Shown again after a minimised start, however it is brought back: the whole tint at
// its full size over the work area, click-through, and no taskbar button.
void ExpectTheFullTint(const Program& app, HWND overlay, const Backdrop& below) {
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }));
  EXPECT_FALSE(IsIconic(overlay));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT full{0, 0, GetSystemMetrics(SM_CXSCREEN), work.bottom};
  EXPECT_TRUE(WaitUntil(
      [&] {
        const RECT r = WindowRect(overlay);
        return EqualRect(&r, &full) != FALSE;
      },
      3s))
      << "the overlay is not at its full size";
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(600, 500) == RGB(10, 0, 0); }, 3s))
      << std::hex << ScreenPixel(600, 500);
  EXPECT_TRUE(ExStyle(overlay) & WS_EX_TRANSPARENT);
  EXPECT_EQ(WindowFromPoint({300, 300}), below.Handle());
  EXPECT_TRUE(WaitUntil([&] { return !app.HasTaskbarButton(); }, 3s));
}

TEST(StartState, MinimisedShowsOnlyATaskbarButtonUntilRestored) {
  Backdrop below({100, 100, 500, 400}, RGB(0, 200, 0));
  Program app({.showState = SW_SHOWMINNOACTIVE, .useShowState = true});
  const HWND appWindow = app.WaitForWindow(L"TApplication");
  ASSERT_NE(appWindow, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(appWindow) != FALSE; }));
  EXPECT_TRUE(IsIconic(appWindow));
  EXPECT_TRUE(app.HasTaskbarButton());
  const HWND overlay = app.FindWindowOfClass(L"TForm1");
  ASSERT_NE(overlay, nullptr);
  // Started up and waiting for input, the program still shows no overlay.
  WaitForInputIdle(app.Process(), 3000);
  EXPECT_FALSE(IsWindowVisible(overlay));

  // What the taskbar sends when the user restores the button.
  PostMessageW(appWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(appWindow); }));
  EXPECT_FALSE(IsIconic(overlay));
  EXPECT_FALSE(app.HasTaskbarButton());
  ExpectTheFullTint(app, overlay, below);
}

// A minimised start whose overlay is up, iconless on screen, with its tray icon added.
class MinimisedStart : public testing::Test {
 protected:
  void SetUp() override {
    overlay_ = app_.WaitForWindow(L"TForm1");
    ASSERT_NE(overlay_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay_); }, 3s));
    // As for a shown overlay (Program::WaitForOverlay), the copy counts as started once
    // it waits for input: its icon comes before its start-up has ended.
    WaitForInputIdle(app_.Process(), 2000);
    ASSERT_FALSE(IsWindowVisible(overlay_));
  }

  Backdrop below_{{100, 100, 500, 400}, RGB(0, 200, 0)};
  Program app_{LaunchOptions{.showState = SW_SHOWMINNOACTIVE, .useShowState = true}};
  HWND overlay_ = nullptr;
};

TEST_F(MinimisedStart, ThenATrayDoubleClickShowsTheWholeTint) {
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  ExpectTheFullTint(app_, overlay_, below_);
}

TEST_F(MinimisedStart, ThenApplyingInTheDialogShowsTheWholeTint) {
  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(app_);
  ASSERT_TRUE(dialog);
  // Away from the corner first, so that only the apply can bring it back there.
  ASSERT_TRUE(
      SetWindowPos(overlay_, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_EQ(WindowRect(overlay_).left, 40);
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app_.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  ExpectTheFullTint(app_, overlay_, below_);
}

// A value from the command line or a quick key brings the tint back as an apply does.
TEST_F(MinimisedStart, ThenAnOpacityRequestShowsTheTintAtThatOpacity) {
  Program invoked(app_, {.arguments = L"/opacity:50"});
  ASSERT_TRUE(invoked.WaitForExit());
  EXPECT_EQ(invoked.ExitCode(), 0u);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay_) != FALSE; }, 3s));
  EXPECT_EQ(app_.OverlayAlpha(), 50);
  // Without a compositor the tint is drawn opaque.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) == RGB(10, 0, 0); }, 3s))
      << std::hex << ScreenPixel(300, 300);
  EXPECT_FALSE(app_.HasTaskbarButton());
}

TEST_F(MinimisedStart, ThenAQuickKeyShowsTheTint) {
  PressKeys({VK_CONTROL, VK_MENU, VK_NEXT});
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay_) != FALSE; }, 3s));
  EXPECT_EQ(app_.OverlayAlpha(), 127 - 16);
}

// Moved away by someone else, the overlay goes back to the top left corner when the
// dialog applies, at its full size.
TEST(Overlay, ApplyingInTheDialogBringsItBackToTheCorner) {
  Program app;
  const auto dialog = SettingsDialog::OpenWithTheHotKey(app);
  ASSERT_TRUE(dialog);
  const HWND overlay = app.FindWindowOfClass(L"TForm1");
  const RECT full = WindowRect(overlay);
  ASSERT_EQ(full.left, 0);
  ASSERT_EQ(full.top, 0);
  ASSERT_TRUE(
      SetWindowPos(overlay, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(WaitUntil([&] { return WindowRect(overlay).top == 30; }, 2s));
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const RECT r = WindowRect(overlay);
        return EqualRect(&r, &full) != FALSE;
      },
      3s))
      << "at " << WindowRect(overlay).left << "," << WindowRect(overlay).top;
}

// The system's maximised bounds of a popup without a caption are its monitor's whole
// rectangle, whatever the work area: only the run with a taskbar tells them from the
// bounds the overlay takes by itself (tests/e2e/CMakeLists.txt runs it there too).
TEST(StartState, MaximisedTakesTheMaximisedBounds) {
  Program app({.showState = SW_SHOWMAXIMIZED, .useShowState = true});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(IsZoomed(overlay));
  MONITORINFO monitor{sizeof monitor};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(overlay, MONITOR_DEFAULTTOPRIMARY), &monitor));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const RECT r = WindowRect(overlay);
        return EqualRect(&r, &monitor.rcMonitor) != FALSE;
      },
      3s))
      << "at " << WindowRect(overlay).left << "," << WindowRect(overlay).top << " to "
      << WindowRect(overlay).right << "," << WindowRect(overlay).bottom;
  EXPECT_FALSE(app.HasTaskbarButton());
  const auto layered = GetLayered(overlay);
  ASSERT_TRUE(layered);
  EXPECT_EQ(layered->alpha, 127);
}

}  // namespace
}  // namespace e2e
