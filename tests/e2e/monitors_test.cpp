// Two monitors: run inside a harness of their own (scripts/with-wine --two-monitors),
// where the primary is 1024x768 at 0,0 and the second 800x600 to its right.
#include <gtest/gtest.h>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

constexpr UINT kTrayCallback = 34748;
constexpr RECT kPrimary{0, 0, 1024, 768};
constexpr RECT kSecond{1024, 0, 1824, 600};
constexpr POINT kOnSecond{1400, 300};
constexpr POINT kOnPrimary{500, 300};
// 0x123456 as stored is painted so: a colour nothing else on the screen has.
constexpr char kTintSetting[] = "1193046";
constexpr COLORREF kTint = 0x123456;
constexpr int kRedCell = 9;

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::vector<HWND> OtherOverlays(const Program& app, bool visibleOnly) {
  std::vector<HWND> found;
  for (HWND w : app.TopLevelWindows()) {
    if (ClassName(w) == L"TMonitorOverlay" && (!visibleOnly || IsWindowVisible(w))) {
      found.push_back(w);
    }
  }
  return found;
}

HWND WaitForOtherOverlayAt(const Program& app, const RECT& where) {
  HWND found = nullptr;
  WaitUntil([&] {
    const auto shown = OtherOverlays(app, true);
    found = shown.size() == 1 && Same(WindowRect(shown[0]), where) ? shown[0] : nullptr;
    return found != nullptr;
  }, 5s);
  return found;
}

std::wstring SecondMonitorDevice() {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(kOnSecond, MONITOR_DEFAULTTONULL), &info);
  return info.szDevice;
}

// Switches the second monitor off or on as a display settings panel does.
bool SwitchSecondMonitor(const std::wstring& device, bool on) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
  if (on) {
    mode.dmPosition = {kSecond.left, kSecond.top};
    mode.dmPelsWidth = kSecond.right - kSecond.left;
    mode.dmPelsHeight = kSecond.bottom - kSecond.top;
  }
  if (ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr, CDS_UPDATEREGISTRY | CDS_NORESET,
                               nullptr) != DISP_CHANGE_SUCCESSFUL) {
    return false;
  }
  return ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

class Monitors : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2)
        << "needs the two-monitor harness: scripts/with-wine --two-monitors";
    RECT second{};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(kOnSecond, MONITOR_DEFAULTTONULL), &info));
    second = info.rcMonitor;
    ASSERT_TRUE(Same(second, kSecond));
  }
};

TEST_F(Monitors, BothAreTintedAndTheLabelIsOnThePrimaryOnly) {
  Program app({.ini = settings_file::Bytes(kTintSetting, "255")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr) << "no overlay over the second monitor";

  // Click-through, topmost, never activated, no taskbar button of its own.
  const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  EXPECT_EQ(ExStyle(other) & wanted, wanted);
  EXPECT_EQ(GetWindow(other, GW_OWNER), app.ApplicationWindow());
  EXPECT_FALSE(app.HasTaskbarButton());
  EXPECT_NE(GetForegroundWindow(), other);
  const auto a = GetLayered(overlay), b = GetLayered(other);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->alpha, a->alpha);
  EXPECT_EQ(b->key, a->key);
  EXPECT_EQ(b->flags, a->flags);
  EXPECT_EQ(GetWindow(other, GW_CHILD), nullptr);

  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnPrimary.x, kOnPrimary.y) == kTint; }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) == kTint; }, 3s))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  const COLORREF ink = GetSysColor(COLOR_BTNHIGHLIGHT);
  const RECT primaryCorner{kPrimary.right - 300, kPrimary.bottom - 60, kPrimary.right,
                           kPrimary.bottom};
  EXPECT_TRUE(WaitUntil([&] {
    const RECT onPrimary = InkBounds(primaryCorner, ink);
    return !IsRectEmpty(&onPrimary);
  }, 3s))
      << "the label is not on the primary";
  const RECT onSecond = InkBounds(kSecond, ink);
  EXPECT_TRUE(IsRectEmpty(&onSecond)) << "a label on the second monitor";

  // Its exit, with the second overlay to destroy, is as clean as ever.
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(app.ExitCode(), 0u);
  WIN32_FIND_DATAW found{};
  const HANDLE dump = FindFirstFileW((app.Folder() + L"\\*.dmp").c_str(), &found);
  EXPECT_EQ(dump, INVALID_HANDLE_VALUE) << "the program crashed at exit";
  if (dump != INVALID_HANDLE_VALUE) FindClose(dump);
}

TEST_F(Monitors, AClickOnTheSecondPassesThrough) {
  Backdrop below({1200, 100, 1600, 400}, RGB(0, 200, 0));
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(WindowFromPoint(kOnSecond), below.Handle());
  Click(kOnSecond.x, 250);
  EXPECT_TRUE(WaitUntil([&] { return !below.Clicks().empty(); }, 3s));
  ASSERT_FALSE(below.Clicks().empty());
  EXPECT_EQ(below.Clicks().front().x, kOnSecond.x - 1200);
  EXPECT_EQ(below.Clicks().front().y, 150);
  Pump(300ms);
  EXPECT_NE(GetForegroundWindow(), other);
}

TEST_F(Monitors, TheTrayDoubleClickHidesBothAndApplyingTintsBoth) {
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);

  PostMessageW(overlay, kTrayCallback, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay) && !IsWindowVisible(other); }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) != RGB(10, 0, 0); }, 3s));
  PostMessageW(overlay, kTrayCallback, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) && IsWindowVisible(other); }, 3s));
  EXPECT_TRUE(Same(WindowRect(other), kSecond));

  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  dialog->ClickCell(kRedCell);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));
  dialog->ReplaceSpinText(L"200");
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_TRUE(WaitUntil([&] { return GetLayered(other) && GetLayered(other)->alpha == 200; }, 3s));
  EXPECT_EQ(GetLayered(overlay)->alpha, 200);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) == RGB(255, 0, 0); }, 3s))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnPrimary.x, kOnPrimary.y) == RGB(255, 0, 0); }, 3s));
}

TEST_F(Monitors, TheSecondSwitchedOffLosesItsOverlayAndGetsItBackSwitchedOn) {
  Program app({.ini = settings_file::Bytes(kTintSetting, "255")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(WaitForOtherOverlayAt(app, kSecond), nullptr);
  const std::wstring device = SecondMonitorDevice();
  ASSERT_FALSE(device.empty());
  // Whatever happens here, the next test finds two monitors.
  struct SwitchBackOn {
    const std::wstring& device;
    ~SwitchBackOn() {
      if (GetSystemMetrics(SM_CMONITORS) < 2) SwitchSecondMonitor(device, true);
    }
  } restore{device};

  ASSERT_TRUE(SwitchSecondMonitor(device, false));
  EXPECT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CMONITORS) == 1; }, 5s));
  EXPECT_TRUE(WaitUntil([&] { return OtherOverlays(app, false).empty(); }, 5s))
      << "the overlay of a monitor that is gone is still there";
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
  EXPECT_TRUE(app.Running());

  ASSERT_TRUE(SwitchSecondMonitor(device, true));
  EXPECT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CMONITORS) == 2; }, 5s));
  const HWND back = WaitForOtherOverlayAt(app, kSecond);
  EXPECT_NE(back, nullptr) << "the monitor came back without its overlay";
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) == kTint; }, 3s))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
}

TEST_F(Monitors, AllMonitorsZeroLeavesTheSecondUntinted) {
  const std::string ini = settings_file::Bytes(kTintSetting, "255") + "AllMonitors=0\r\n";
  Program app({.ini = ini});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnPrimary.x, kOnPrimary.y) == kTint; }, 3s));
  Pump(500ms);
  EXPECT_TRUE(OtherOverlays(app, false).empty());
  EXPECT_NE(ScreenPixel(kOnSecond.x, kOnSecond.y), kTint);
  // Read, never written.
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);
}

}  // namespace
}  // namespace e2e
