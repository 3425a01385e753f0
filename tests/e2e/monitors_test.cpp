// Two monitors: run inside a harness of their own (scripts/with-wine --two-monitors),
// where the primary is 1024x768 at 0,0 and the second 800x600 to its right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backdrop.h"
#include "driver.h"

namespace e2e {
namespace {

// The message number the tests post straight to the overlay to act out a click on its tray icon.
// It has to equal the one the program gave its icon, or the posts go unanswered.
constexpr UINT kTrayCallback = 34748;
constexpr RECT kPrimary{0, 0, 1024, 768};
// Starts at x 1024, exactly where the primary ends, and is 800 by 600. The points, corners and
// window positions in the tests are worked out from these two rectangles.
constexpr RECT kSecond{1024, 0, 1824, 600};
constexpr POINT kOnSecond{1400, 300};
constexpr POINT kOnPrimary{500, 300};
// 0x123456 as stored is painted so: a colour nothing else on the screen has.
constexpr char kTintSetting[] = "1193046";
// A COLORREF keeps red in its low byte, so this is red 0x56, green 0x34, blue 0x12. It is 1193046
// in decimal, the text of the setting above, and the two must change together.
constexpr COLORREF kTint = 0x123456;
constexpr int kRedCell = 9;

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Finds the overlays of monitors other than the primary by their window class. With visibleOnly
// false hidden ones count too, so an empty result then proves that they were destroyed and not
// merely hidden.
std::vector<HWND> OtherOverlays(const Program& app, bool visibleOnly) {
  std::vector<HWND> found;
  for (HWND w : app.TopLevelWindows()) {
    if (ClassName(w) == L"TMonitorOverlay" && (!visibleOnly || IsWindowVisible(w))) {
      found.push_back(w);
    }
  }
  return found;
}

// Succeeds only when exactly one such overlay is visible and covers the given rectangle, so a
// stray second one fails the wait as surely as a misplaced one. Returns null after five seconds
// without that.
HWND WaitForOtherOverlayAt(const Program& app, const RECT& where) {
  HWND found = nullptr;
  WaitUntil([&] {
    const auto shown = OtherOverlays(app, true);
    // Set anew at each poll, so a window that matched nothing, or has since moved, is not carried
    // over to the result.
    found = shown.size() == 1 && Same(WindowRect(shown[0]), where) ? shown[0] : nullptr;
    return found != nullptr;
  }, 5s);
  return found;
}

// Must be called while the second monitor is attached. With no monitor at the point the handle is
// null, the query fails, and the zeroed structure yields an empty name, which the callers assert
// against.
std::wstring SecondMonitorDevice() {
  MONITORINFOEXW info{};
  // The size tells Windows that this is the extended structure. With the size of the plain one the
  // device name would not be filled in.
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(kOnSecond, MONITOR_DEFAULTTONULL), &info);
  return info.szDevice;
}

// Switches the second monitor off or on as a display settings panel does.
bool SwitchSecondMonitor(const std::wstring& device, bool on) {
  // When switching off, position, width and height stay zero while dmFields still names them. A
  // mode of zero size is how Windows is asked to detach a monitor from the desktop.
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
  if (on) {
    mode.dmPosition = {kSecond.left, kSecond.top};
    mode.dmPelsWidth = kSecond.right - kSecond.left;
    mode.dmPelsHeight = kSecond.bottom - kSecond.top;
  }
  // Only records the new mode in the registry; CDS_NORESET leaves the screen as it is. The call
  // with all nulls below then applies what was recorded.
  if (ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr, CDS_UPDATEREGISTRY | CDS_NORESET,
                               nullptr) != DISP_CHANGE_SUCCESSFUL) {
    return false;
  }
  return ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

// Whatever happens in a test that switches the second monitor off, the next one finds
// two monitors.
struct SwitchedBackOn {
  // Held by reference, so the name must outlive this object. The tests declare the string first
  // and the guard after it, and destruction runs in the reverse order.
  const std::wstring& device;
  // Acts only if a monitor is still missing, so a test that already switched it on again does not
  // cause another display change.
  ~SwitchedBackOn() {
    if (GetSystemMetrics(SM_CMONITORS) < 2) SwitchSecondMonitor(device, true);
  }
};

class Monitors : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test measures positions against a
  // layout other than the one the constants describe.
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

// Covers the whole life of the second overlay: its place, styles and owner, then the painted
// pixels, then a clean exit.
TEST_F(Monitors, BothAreTintedAndTheLabelIsOnThePrimaryOnly) {
  Program app({.ini = settings_file::Bytes(kTintSetting, "255")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr) << "no overlay over the second monitor";

  // Click-through, topmost, never activated, no taskbar button of its own.
  const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  // Masks first and compares with the full set, so all four styles must be present while other
  // bits are free to differ.
  EXPECT_EQ(ExStyle(other) & wanted, wanted);
  // An owned window gets no taskbar button by default, which the next check confirms for the
  // program.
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
  // The bottom right corner of the primary, from 724,708 to 1024,768, where the label is looked
  // for. An empty rectangle from InkBounds means that no pixel there had the ink colour.
  const RECT primaryCorner{kPrimary.right - 300, kPrimary.bottom - 60, kPrimary.right,
                           kPrimary.bottom};
  EXPECT_TRUE(WaitUntil([&] {
    const RECT onPrimary = InkBounds(primaryCorner, ink);
    return !IsRectEmpty(&onPrimary);
  }, 3s))
      << "the label is not on the primary";
  // Looked at once, after the wait for the primary's label, because an absence cannot be waited
  // for: before any label is drawn it would hold for the wrong reason.
  const RECT onSecond = InkBounds(kSecond, ink);
  EXPECT_TRUE(IsRectEmpty(&onSecond)) << "a label on the second monitor";

  // Its exit, with the second overlay to destroy, is as clean as ever.
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(app.ExitCode(), 0u);
  WIN32_FIND_DATAW found{};
  // A failed search is the good outcome here: no dump file lies in the program's folder. Only a
  // search that did find one has a handle to close.
  const HANDLE dump = FindFirstFileW((app.Folder() + L"\\*.dmp").c_str(), &found);
  EXPECT_EQ(dump, INVALID_HANDLE_VALUE) << "the program crashed at exit";
  if (dump != INVALID_HANDLE_VALUE) FindClose(dump);
}

// The backdrop stands in for another program's window under the second overlay and records the
// clicks that reach it.
TEST_F(Monitors, AClickOnTheSecondPassesThrough) {
  Backdrop below({1200, 100, 1600, 400}, RGB(0, 200, 0));
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);
  // Hit testing skips a layered window with the transparent style, so the window found at the
  // point must be the backdrop although the overlay covers it.
  ASSERT_EQ(WindowFromPoint(kOnSecond), below.Handle());
  Click(kOnSecond.x, 250);
  EXPECT_TRUE(WaitUntil([&] { return !below.Clicks().empty(); }, 3s));
  // Fatal, unlike the wait above, because front() on an empty list would be undefined.
  ASSERT_FALSE(below.Clicks().empty());
  // Clicks are recorded relative to the backdrop's corner at 1200,100: a click at 1400,250 arrives
  // as 200,150.
  EXPECT_EQ(below.Clicks().front().x, kOnSecond.x - 1200);
  EXPECT_EQ(below.Clicks().front().y, 150);
  // Activation could follow a click with a delay, so messages run a little before the foreground
  // window is checked.
  Pump(300ms);
  EXPECT_NE(GetForegroundWindow(), other);
}

TEST_F(Monitors, TheTrayDoubleClickHidesBothAndApplyingTintsBoth) {
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);

  // The callback of a tray icon carries the mouse message in lParam, so this is a double-click
  // without the pointer moving. The same message sent again below brings both overlays back.
  PostMessageW(overlay, kTrayCallback, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay) && !IsWindowVisible(other); }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) != RGB(10, 0, 0); }, 3s));
  PostMessageW(overlay, kTrayCallback, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) && IsWindowVisible(other); }, 3s));
  EXPECT_TRUE(Same(WindowRect(other), kSecond));

  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  // With two monitors the dialog sets the one it opened on unless told all of them.
  ASSERT_TRUE(dialog->ChooseAllMonitors());
  dialog->ClickCell(kRedCell);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));
  dialog->ReplaceSpinText(L"200");
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  // GetLayered may return nothing, so it is tested before its alpha is read.
  EXPECT_TRUE(WaitUntil([&] { return GetLayered(other) && GetLayered(other)->alpha == 200; }, 3s));
  EXPECT_EQ(GetLayered(overlay)->alpha, 200);
  // Pure red is expected although the opacity is 200 and not 255: the pixel checks in these tests
  // look at the colour alone, and the opacity is read from the window.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) == RGB(255, 0, 0); }, 3s))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnPrimary.x, kOnPrimary.y) == RGB(255, 0, 0); }, 3s));
}

TEST_F(Monitors, TheSecondSwitchedOffLosesItsOverlayAndGetsItBackSwitchedOn) {
  Program app({.ini = settings_file::Bytes(kTintSetting, "255")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(WaitForOtherOverlayAt(app, kSecond), nullptr);
  // Read before the switch-off, since the lookup goes by a point on the second monitor and finds
  // nothing once that is detached.
  const std::wstring device = SecondMonitorDevice();
  ASSERT_FALSE(device.empty());
  // Declared after the program and the name, so it is destroyed first: if an assertion ends the
  // test early, the monitor is back before the program is ended.
  const SwitchedBackOn restore{device};

  ASSERT_TRUE(SwitchSecondMonitor(device, false));
  EXPECT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CMONITORS) == 1; }, 5s));
  // Hidden overlays count here, so the window has to be destroyed; hiding it would not do.
  EXPECT_TRUE(WaitUntil([&] { return OtherOverlays(app, false).empty(); }, 5s))
      << "the overlay of a monitor that is gone is still there";
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
  EXPECT_TRUE(app.Running());

  ASSERT_TRUE(SwitchSecondMonitor(device, true));
  EXPECT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CMONITORS) == 2; }, 5s));
  // The handle is looked up afresh, because the overlay seen at the start was destroyed with its
  // monitor.
  const HWND back = WaitForOtherOverlayAt(app, kSecond);
  EXPECT_NE(back, nullptr) << "the monitor came back without its overlay";
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnSecond.x, kOnSecond.y) == kTint; }, 3s))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
}

TEST_F(Monitors, AllMonitorsZeroLeavesTheSecondUntinted) {
  // The key is appended to the text of the settings, and the same string serves at the end to show
  // that the file was left byte for byte as it was.
  const std::string ini = settings_file::Bytes(kTintSetting, "255") + "AllMonitors=0\r\n";
  Program app({.ini = ini});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  // The primary's tint is awaited first, so that the program has demonstrably read its settings
  // before the missing second overlay means anything.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(kOnPrimary.x, kOnPrimary.y) == kTint; }, 3s));
  Pump(500ms);
  EXPECT_TRUE(OtherOverlays(app, false).empty());
  EXPECT_NE(ScreenPixel(kOnSecond.x, kOnSecond.y), kTint);
  // Read, never written.
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);
}

// Wine names a monitor by the X output it is on, which no move or restart changes.
constexpr char kSecondSection[] = "[Monitor DISPLAY#Default_Monitor#0001&0000]\r\n";
// The stored colour 10 is 0x00000A, red 10 with no green or blue, and is painted as such. It can
// thus be told apart on the screen from a true black of 0,0,0.
constexpr COLORREF kBlackTint = RGB(10, 0, 0);

// The title section as an earlier version writes it, black at 127, and the second
// monitor set apart: red at 50.
std::string SharedBlack() { return settings_file::Bytes("10", "127"); }
// Puts the second monitor's own section after the shared one. Colour 265 is the value the tests
// expect to be painted as RGB(255, 0, 0).
std::string SecondApartInRed() {
  return SharedBlack() + kSecondSection + "Color=265\r\nAV=50\r\n";
}

// Gives -1 for a window without layered attributes. No real alpha, 0 to 255, equals that, so a
// poll simply goes on until the attributes exist.
int Alpha(HWND wnd) {
  const auto layered = GetLayered(wnd);
  return layered ? layered->alpha : -1;
}

// Both values must hold in the same poll. When one of them is meant to stay as it was, this also
// catches a change that reached the wrong monitor together with the right one.
bool AlphasBecome(HWND primary, int primaryAlpha, HWND second, int secondAlpha) {
  return WaitUntil([&] { return Alpha(primary) == primaryAlpha && Alpha(second) == secondAlpha; },
                   ForEmulation(3s));
}

bool PixelBecomes(POINT at, COLORREF color) {
  return WaitUntil([&] { return ScreenPixel(at.x, at.y) == color; }, ForEmulation(3s));
}

// The settings file's own section for a monitor, after the bytes an earlier version wrote.
void ExpectTitleKeptAndSecondApart(const std::string& file, const std::string& title,
                                   const std::string& keys) {
  // Fatal because substr below would throw if the file were shorter than the title. It leaves only
  // this helper; the calling test goes on.
  ASSERT_TRUE(file.starts_with(title)) << "the title section changed:\n" << file;
  const std::string rest = file.substr(title.size());
  // Keys must follow the section's heading in this order with nothing between, as in Color=10,
  // AV=50, Name=. What the name says is left open, since it depends on the system.
  EXPECT_TRUE(rest.starts_with(kSecondSection + keys + "Name=")) << rest;
  EXPECT_TRUE(rest.ends_with("\r\n")) << rest;
  // One bracket means one section: a change made twice must rewrite the monitor's section, not add
  // another.
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '['), 1) << rest;
}

TEST_F(Monitors, ARequestForTheSecondSetsItApartAndARestartKeepsIt) {
  const std::string title = SharedBlack();
  Program app({.ini = title});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);

  EXPECT_EQ(Invoke(app, L"/monitor:2 /opacity:50").exitCode, 0u);
  EXPECT_TRUE(AlphasBecome(overlay, 127, other, 50));
  // Only the opacity was asked for, yet the section holds a colour too: a monitor set apart starts
  // with the whole shared tint, here 10, and no longer depends on it.
  ExpectTitleKeptAndSecondApart(ReadFileBytes(app.IniPath()), title, "Color=10\r\nAV=50\r\n");

  EXPECT_EQ(Invoke(app, L"/monitor:2 /color:red").exitCode, 0u);
  EXPECT_TRUE(PixelBecomes(kOnSecond, RGB(255, 0, 0)))
      << std::hex << ScreenPixel(kOnSecond.x, kOnSecond.y);
  // Read without waiting, since the second monitor has already turned red by then; a colour sent
  // to both would show here.
  EXPECT_EQ(ScreenPixel(kOnPrimary.x, kOnPrimary.y), kBlackTint);
  EXPECT_EQ(Alpha(other), 50);
  ExpectTitleKeptAndSecondApart(ReadFileBytes(app.IniPath()), title, "Color=265\r\nAV=50\r\n");

  ASSERT_TRUE(app.Close());
  // Started from the first program and given no settings, so the tints that follow must come from
  // the file the first one left behind.
  Program again(app, {});
  const HWND overlayAgain = again.WaitForOverlay();
  ASSERT_NE(overlayAgain, nullptr);
  const HWND otherAgain = WaitForOtherOverlayAt(again, kSecond);
  ASSERT_NE(otherAgain, nullptr);
  EXPECT_TRUE(AlphasBecome(overlayAgain, 127, otherAgain, 50));
  EXPECT_TRUE(PixelBecomes(kOnSecond, RGB(255, 0, 0)));
  EXPECT_TRUE(PixelBecomes(kOnPrimary, kBlackTint));
}

// Every step is 16. The second goes from 50 to 66 alone, then both rise, 127 to 143 and 66 to 82,
// then the primary alone falls back to 127. Adding Shift limits the step to the monitor under the
// pointer.
TEST_F(Monitors, TheHereKeysStepTheMonitorUnderThePointerAloneAndTheOthersEachFromItsOwn) {
  Program app({.ini = SecondApartInRed()});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(AlphasBecome(overlay, 127, other, 50)) << "the file's tints at the start";

  ASSERT_TRUE(desktop::MovePointerTo(kOnSecond.x, kOnSecond.y));
  desktop::PressKeys({VK_CONTROL, VK_SHIFT, VK_MENU, VK_PRIOR});
  EXPECT_TRUE(AlphasBecome(overlay, 127, other, 66));
  desktop::PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR});
  // Each monitor moves from its own value, so the distance between them stays: 143 and 82, not one
  // common opacity.
  EXPECT_TRUE(AlphasBecome(overlay, 143, other, 82));
  ASSERT_TRUE(desktop::MovePointerTo(kOnPrimary.x, kOnPrimary.y));
  desktop::PressKeys({VK_CONTROL, VK_SHIFT, VK_MENU, VK_NEXT});
  EXPECT_TRUE(AlphasBecome(overlay, 127, other, 82));
  EXPECT_TRUE(PixelBecomes(kOnSecond, RGB(255, 0, 0))) << "a step keeps the monitor's colour";

  ASSERT_TRUE(app.Close());
  const std::string file = ReadFileBytes(app.IniPath());
  // Can only match the shared section, since the second monitor's stands at 82 by now.
  EXPECT_NE(file.find("AV=127\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find(std::string(kSecondSection) + "Color=265\r\nAV=82\r\n"), std::string::npos)
      << file;
}

TEST_F(Monitors, AllMonitorsTakeTheSharedTintAndAnUnknownMonitorChangesNothing) {
  const std::string ini = SecondApartInRed();
  Program app({.ini = ini});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(AlphasBecome(overlay, 127, other, 50));

  const Invocation unknown = Invoke(app, L"/monitor:9 /opacity:100");
  EXPECT_EQ(unknown.exitCode, 2u);
  EXPECT_NE(unknown.errorOutput.find("there is no monitor 9 (2 attached)"), std::string::npos)
      << unknown.errorOutput;
  // Nothing is supposed to change, so there is nothing to wait for; this gives a wrong change the
  // time to show.
  Pump(300ms);
  EXPECT_EQ(Alpha(overlay), 127);
  EXPECT_EQ(Alpha(other), 50);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);

  EXPECT_EQ(Invoke(app, L"/monitor:all /opacity:100").exitCode, 0u);
  EXPECT_TRUE(AlphasBecome(overlay, 100, other, 100));
  EXPECT_TRUE(PixelBecomes(kOnSecond, kBlackTint)) << "the second gave up its red";
  // Compared as a whole file: asking for all monitors drops the second one's section and leaves
  // only the shared tint, colour 10 at opacity 100.
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("10", "100"))
      << "the second monitor's section is gone, the rest as an earlier version writes it";
}

TEST_F(Monitors, TheListGoesToAPipeALineForEachMonitor) {
  Program app({.ini = SecondApartInRed()});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  const Invocation list = Invoke(app, L"/monitors");
  EXPECT_EQ(list.exitCode, 0u);
  EXPECT_TRUE(list.output.starts_with(
      "1\tprimary\tDISPLAY#Default_Monitor#0000&0000\t"))
      << list.output;
  // The leading line break ties the number to the start of a line, so a 2 elsewhere in the output
  // cannot match. The dash stands where the first line says primary.
  const std::size_t second = list.output.find("\r\n2\t-\tDISPLAY#Default_Monitor#0001&0000\t");
  ASSERT_NE(second, std::string::npos) << list.output;
  EXPECT_NE(list.output.find("\t0,0,1024,768\t#000000\t127\tshared\r\n"), std::string::npos)
      << list.output;
  // The fields are separated by tabs: bounds, colour, opacity, and whether the tint is the
  // monitor's own or shared. The colour is written red first, so stored 265 is listed as #FF0000
  // and stored 10 as #000000.
  EXPECT_NE(list.output.find("\t1024,0,1824,600\t#FF0000\t50\town\r\n"), std::string::npos)
      << list.output;
  // Two line ends in all: one line for each monitor and no heading.
  EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), 2) << list.output;
}

TEST_F(Monitors, TheSecondSwitchedOffKeepsItsSectionAndComesBackWithItsTint) {
  const std::string ini = SecondApartInRed();
  Program app({.ini = ini});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(WaitForOtherOverlayAt(app, kSecond), nullptr);
  const std::wstring device = SecondMonitorDevice();
  ASSERT_FALSE(device.empty());
  const SwitchedBackOn restore{device};

  ASSERT_TRUE(SwitchSecondMonitor(device, false));
  EXPECT_TRUE(WaitUntil([&] { return OtherOverlays(app, false).empty(); }, 5s));
  // A step meanwhile moves the monitors attached, and leaves the one away as it was.
  desktop::PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR});
  // One step up from the shared 127.
  EXPECT_TRUE(WaitUntil([&] { return Alpha(overlay) == 143; }, 3s));
  Pump(500ms);
  const std::string meanwhile = ReadFileBytes(app.IniPath());
  EXPECT_NE(meanwhile.find(std::string(kSecondSection) + "Color=265\r\nAV=50\r\n"),
            std::string::npos)
      << meanwhile;

  ASSERT_TRUE(SwitchSecondMonitor(device, true));
  const HWND back = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(back, nullptr) << "the monitor came back without its overlay";
  // 50 and not 66: the step made while the monitor was away is not applied to it afterwards.
  EXPECT_TRUE(AlphasBecome(overlay, 143, back, 50));
  EXPECT_TRUE(PixelBecomes(kOnSecond, RGB(255, 0, 0)));
}

TEST_F(Monitors, TheKeyOpensTheDialogOnThePointersMonitorAndItSetsThatMonitorAlone) {
  const std::string title = SharedBlack();
  Program app({.ini = title});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);

  // Has to come before the hot key, because the pointer's place at that moment decides which
  // monitor the dialog opens on and sets.
  ASSERT_TRUE(MovePointerTo(kOnSecond.x, kOnSecond.y));
  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  const RECT box = WindowRect(dialog->wnd);
  const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // The middle of the second monitor is 1424,300. Two pixels are allowed for halving odd sizes.
  EXPECT_LE(std::abs(centre.x - (kSecond.left + kSecond.right) / 2), 2) << centre.x;
  EXPECT_LE(std::abs(centre.y - (kSecond.top + kSecond.bottom) / 2), 2) << centre.y;
  const HWND chooser = dialog->MonitorChooser();
  ASSERT_NE(chooser, nullptr) << "no monitor chooser with two monitors";
  EXPECT_EQ(SendMessageW(chooser, CB_GETCOUNT, 0, 0), 3) << "each monitor, then all of them";
  // The list counts from zero, so 1 is the second monitor and 2 would be the entry for all of
  // them.
  EXPECT_EQ(SendMessageW(chooser, CB_GETCURSEL, 0, 0), 1) << "the second is the one it sets";

  dialog->ReplaceSpinText(L"200");
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_TRUE(AlphasBecome(overlay, 127, other, 200));
  ExpectTitleKeptAndSecondApart(ReadFileBytes(app.IniPath()), title, "Color=10\r\nAV=200\r\n");
}

TEST_F(Monitors, TheTraysDialogSetsThePrimaryAndTheKeyboardChoosesAllMonitors) {
  Program app({.ini = SecondApartInRed()});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);

  ASSERT_TRUE(MovePointerTo(kOnSecond.x, kOnSecond.y));
  ASSERT_NE(tray::OpenMenu(), nullptr);
  PressKey('O');
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  const RECT box = WindowRect(dialog->wnd);
  // Anything left of x 1024 is on the primary, so the middle of the dialog is enough to tell which
  // monitor it opened on.
  EXPECT_LT((box.left + box.right) / 2, kPrimary.right) << "the tray's dialog sets the primary";
  const HWND chooser = dialog->MonitorChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(SendMessageW(chooser, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(dialog->SpinText(), L"127");

  ASSERT_TRUE(dialog->ChooseAllMonitors());
  // The same 127 as before the choice, and not the second monitor's 50.
  EXPECT_EQ(dialog->SpinText(), L"127") << "all monitors start from the shared tint";
  dialog->ReplaceSpinText(L"90");
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_TRUE(AlphasBecome(overlay, 90, other, 90));
  EXPECT_TRUE(PixelBecomes(kOnSecond, kBlackTint)) << "all monitors take the shared colour";
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("10", "90"));
}

// Lays the X outputs out from outside Wine, as a user's display settings of the desktop
// would: Wine starts a Unix program it is asked to. It tells the programs nothing
// (no display-change message), so only a program started afterwards sees the change.
bool Xrandr(const std::wstring& arguments) {
  std::wstring command = L"Z:\\usr\\bin\\xrandr " + arguments;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets the buffer of a local string and
  // not a constant. The handles are closed at once; that does not end the process.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &started)) {
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  // True says only that xrandr was started. Whether the layout changed must be waited for with
  // MonitorAt.
  return true;
}

// Looks up the monitor at the middle of the rectangle, then compares all its edges, since a
// monitor placed elsewhere may cover that point too. With none there the query fails and the
// result is false.
bool MonitorAt(const RECT& where) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const POINT inside{(where.left + where.right) / 2, (where.top + where.bottom) / 2};
  return GetMonitorInfoW(MonitorFromPoint(inside, MONITOR_DEFAULTTONULL), &info) &&
         Same(info.rcMonitor, where);
}

TEST_F(Monitors, AMonitorMovedToTheLeftKeepsItsTintAfterARestart) {
  Program app({.ini = SecondApartInRed()});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  ASSERT_NE(WaitForOtherOverlayAt(app, kSecond), nullptr);
  ASSERT_TRUE(app.Close());

  // Whatever happens here, the next test finds the second monitor on the right.
  struct PutBack {
    // Runs after the restarted program is gone, as that is declared later. The wait matters: the
    // next test's SetUp checks the layout at once and would fail on one still changing.
    ~PutBack() {
      Xrandr(L"--output DUMMY0 --pos 0x0 --primary --output DUMMY1 --pos 1024x0");
      WaitUntil([] { return MonitorAt(kSecond); }, 5s);
    }
  } putBack;
  // Wine keeps the primary at 0,0: the second lands left of it.
  constexpr RECT kOnTheLeft{-800, 0, 0, 600};
  ASSERT_TRUE(Xrandr(L"--output DUMMY1 --pos 0x0 --output DUMMY0 --pos 800x0 --primary"));
  ASSERT_TRUE(WaitUntil([&] { return MonitorAt(kOnTheLeft); }, 5s)) << "xrandr moved nothing";

  Program again(app, {});
  const HWND overlay = again.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(Same(WindowRect(overlay), kPrimary));
  const HWND other = WaitForOtherOverlayAt(again, kOnTheLeft);
  ASSERT_NE(other, nullptr) << "no overlay on the monitor that moved";
  EXPECT_TRUE(AlphasBecome(overlay, 127, other, 50)) << "the tint did not follow the monitor";
  EXPECT_TRUE(PixelBecomes({-400, 300}, RGB(255, 0, 0)))
      << std::hex << ScreenPixel(-400, 300);
  EXPECT_TRUE(PixelBecomes(kOnPrimary, kBlackTint)) << "the primary keeps the shared tint";
  ASSERT_TRUE(again.Close());
  // The section is found by the monitor's name and not by its place, so the move leaves nothing to
  // update in the file.
  EXPECT_EQ(ReadFileBytes(again.IniPath()), SecondApartInRed()) << "a restart writes nothing";
}

TEST_F(Monitors, TheWheelOnTheTrayIconStepsEveryMonitorAndElsewhereNothing) {
  ASSERT_TRUE(MovePointerTo(kOnPrimary.x, kOnPrimary.y));
  const std::string ini = SecondApartInRed();
  Program app({.ini = ini});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const HWND other = WaitForOtherOverlayAt(app, kSecond);
  ASSERT_NE(other, nullptr);
  // The icon must exist before the wheel is tried, or a turn that does nothing would prove
  // nothing.
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, ForEmulation(3s)));
  // While the full-screen overlay is in front, Wine holds the pointer to it.
  Backdrop front({300, 200, 700, 500}, RGB(0, 200, 0));
  SetForegroundWindow(front.Handle());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == front.Handle(); }, 3s));

  ASSERT_TRUE(MovePointerTo(kOnSecond.x, kOnSecond.y));
  Pump(ForEmulation(200ms));
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  // Unchanged values cannot be polled for, so a fixed wait gives a wrong step the time to appear
  // before the tints and the file are compared.
  Pump(ForEmulation(800ms));
  EXPECT_EQ(Alpha(overlay), 127) << "a turn off the icon changed the tint";
  EXPECT_EQ(Alpha(other), 50);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);

  // Yields a position only if the icon was found, hence the check before it is used.
  const auto icon = tray::IconUnderPointer(0);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(MovePointerTo(icon->x, icon->y));
  Pump(ForEmulation(500ms));
  // One notch towards the user raises the opacity by a step: 127 to 143 and 50 to 66. The pointer
  // is on the primary's tray, yet both monitors follow.
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(AlphasBecome(overlay, 143, other, 66)) << "each monitor one step from its own";
}

}  // namespace
}  // namespace e2e
