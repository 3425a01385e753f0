#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

// A running copy at opacity 127 with its icon, the first in the tray, and a window of
// the driver's in front: while the full-screen overlay is the foreground window, Wine
// holds X's pointer and the driver could not put it on the icon.
class TrayWheelTest : public ::testing::Test {
 protected:
  // Over the window in front, far from the tray.
  static constexpr POINT kElsewhere{500, 350};

  void Start(const std::string& moreLines = "", bool traceCalls = false) {
    // Off the icon's place: an icon that appears under the pointer is reported there.
    ASSERT_TRUE(MovePointerTo(kElsewhere.x, kElsewhere.y));
    ini_ = settings_file::Bytes("10", "127") + moreLines;
    app_ = std::make_unique<Program>(LaunchOptions{.ini = ini_, .traceCalls = traceCalls});
    overlay_ = app_->WaitForOverlay();
    ASSERT_NE(overlay_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay_); }, 3s));
    front_ = std::make_unique<Backdrop>(RECT{300, 200, 700, 500}, RGB(0, 200, 0));
    SetForegroundWindow(front_->Handle());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == front_->Handle(); }, 3s));
  }

  // Where the icon lies: the shell's answer where it has one (Wine's has none), else the
  // icon's own window in Wine's tray.
  std::optional<POINT> IconPoint() const {
    NOTIFYICONIDENTIFIER icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = overlay_;
    icon.uID = 0;
    RECT r{};
    if (SUCCEEDED(Shell_NotifyIconGetRect(&icon, &r)) && !IsRectEmpty(&r)) {
      return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    return tray::IconUnderPointer(0);
  }

  // Puts the pointer on the icon as a user's move does, and gives the shell's report of
  // it time to reach the program.
  void PointAtIcon() {
    const auto icon = IconPoint();
    ASSERT_TRUE(icon);
    ASSERT_TRUE(MovePointerTo(icon->x, icon->y));
    Pump(ForEmulation(500ms));
  }

  void PointElsewhere() {
    ASSERT_TRUE(MovePointerTo(kElsewhere.x, kElsewhere.y));
    Pump(ForEmulation(200ms));
  }

  bool WaitForAlpha(int alpha) {
    return WaitUntil([&] { return app_->OverlayAlpha() == alpha; }, ForEmulation(3s));
  }
  bool WaitForFile(const std::string& bytes) {
    return WaitUntil([&] { return ReadFileBytes(app_->IniPath()) == bytes; }, ForEmulation(3s));
  }
  // Nothing changed, after time enough for a turn to have shown.
  void ExpectUnchanged() {
    Pump(ForEmulation(800ms));
    EXPECT_EQ(app_->OverlayAlpha(), 127);
    EXPECT_EQ(ReadFileBytes(app_->IniPath()), ini_);
  }

  std::string ini_;
  std::unique_ptr<Program> app_;
  HWND overlay_ = nullptr;
  std::unique_ptr<Backdrop> front_;
};

TEST_F(TrayWheelTest, ATurnTowardTheUserOnTheIconMakesTheTintOneStepDarkerAndSavesIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(WaitForAlpha(143)) << app_->OverlayAlpha();
  EXPECT_TRUE(WaitForFile(settings_file::Bytes("10", "143"))) << ReadFileBytes(app_->IniPath());
  Pump(ForEmulation(300ms));
  EXPECT_EQ(app_->OverlayAlpha(), 143) << "one notch is one step";
}

TEST_F(TrayWheelTest, ATurnAwayFromTheUserOnTheIconMakesItOneStepLighter) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  EXPECT_TRUE(WaitForAlpha(111)) << app_->OverlayAlpha();
  EXPECT_TRUE(WaitForFile(settings_file::Bytes("10", "111"))) << ReadFileBytes(app_->IniPath());
}

// A fine wheel reports parts of a notch: two halves make one step, one half none.
TEST_F(TrayWheelTest, PartsOfANotchAddUpToOneStep) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA / 2);
  ExpectUnchanged();
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA / 2);
  EXPECT_TRUE(WaitForAlpha(143)) << app_->OverlayAlpha();
  EXPECT_TRUE(WaitForFile(settings_file::Bytes("10", "143"))) << ReadFileBytes(app_->IniPath());
}

// The pointer was on the icon and has left it: the turn goes to the window in front,
// not to the tint. Back on the icon, the same turn steps it.
TEST_F(TrayWheelTest, ATurnWithThePointerOffTheIconChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  ASSERT_NO_FATAL_FAILURE(PointElsewhere());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil([&] { return front_->WheelNotches() == -1; }, ForEmulation(3s)))
      << "the turn was not made: " << front_->WheelNotches();
  ExpectUnchanged();

  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(WaitForAlpha(143)) << app_->OverlayAlpha();
}

TEST_F(TrayWheelTest, TrayWheelZeroLeavesTheWheelOnTheIconAloneAndTheKeysOn) {
  ASSERT_NO_FATAL_FAILURE(Start("TrayWheel=0\r\n"));
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ExpectUnchanged();
  PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR});
  EXPECT_TRUE(WaitForAlpha(143)) << app_->OverlayAlpha();
  EXPECT_TRUE(WaitForFile(settings_file::Bytes("10", "143") + "TrayWheel=0\r\n"))
      << "the key is the user's: never written";
}

// Whether the program asks for the mouse's raw input, and reads it, is seen in Wine's
// trace of its calls: runs under tests/e2e/with_call_trace.sh (its own ctest entry).
class TrayWheelCalls : public TrayWheelTest {
 protected:
  long Count(const char* function) const {
    long n = 0;
    for (const TracedCall& c : app_->TracedCalls())
      n += _stricmp(c.function.c_str(), function) == 0;
    return n;
  }
  long Registrations() const { return Count("user32.RegisterRawInputDevices"); }
  long Reads() const { return Count("user32.GetRawInputData"); }

  WineRelayInclude relay_{L"user32.RegisterRawInputDevices;user32.GetRawInputData"};
};

// Registered when the pointer comes onto the icon, given back at the first input off it,
// and from then on nothing is read while the pointer is elsewhere.
TEST_F(TrayWheelCalls, TheMouseIsWatchedOnlyWhileThePointerIsOnTheIcon) {
  ASSERT_NO_FATAL_FAILURE(Start("", true));
  ASSERT_NO_FATAL_FAILURE(PointElsewhere());
  ASSERT_TRUE(MovePointerTo(560, 400));
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  Pump(ForEmulation(500ms));
  EXPECT_EQ(Registrations(), 0);
  EXPECT_EQ(Reads(), 0);

  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  EXPECT_TRUE(WaitUntil([&] { return Registrations() == 1; }, ForEmulation(3s))) << Registrations();
  ASSERT_NO_FATAL_FAILURE(PointElsewhere());
  EXPECT_TRUE(WaitUntil([&] { return Registrations() == 2; }, ForEmulation(3s)))
      << "not given back when the pointer left: " << Registrations();
  const long reads = Reads();
  EXPECT_GE(reads, 1);

  ASSERT_TRUE(MovePointerTo(560, 400));
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  Pump(ForEmulation(500ms));
  EXPECT_EQ(Registrations(), 2);
  EXPECT_EQ(Reads(), reads) << "input was read while the pointer was elsewhere";
  EXPECT_EQ(app_->OverlayAlpha(), 127);
}

TEST_F(TrayWheelCalls, TrayWheelZeroNeverAsksForTheMouse) {
  ASSERT_NO_FATAL_FAILURE(Start("TrayWheel=0\r\n", true));
  ASSERT_NO_FATAL_FAILURE(PointAtIcon());
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ASSERT_NO_FATAL_FAILURE(PointElsewhere());
  Pump(ForEmulation(500ms));
  EXPECT_EQ(Registrations(), 0);
  EXPECT_EQ(Reads(), 0);
}

}  // namespace
}  // namespace e2e
