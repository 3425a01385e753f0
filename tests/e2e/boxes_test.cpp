// Every box the program shows lies above its overlays, however dark the tint: a box
// beneath an opaque tint waits for an answer no one can see to give.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "loopback_http_server.h"

namespace e2e {
namespace {

bool IsOverlay(HWND wnd) {
  const std::wstring cls = ClassName(wnd);
  return cls == L"TForm1" || cls == L"TMonitorOverlay";
}

// In the system's order, top to bottom: the box comes before every visible overlay.
::testing::AssertionResult AboveEveryOverlay(HWND box) {
  std::wstring order;
  bool overlayFirst = false, boxFound = false;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    order += (w == box ? L"[box]" : ClassName(w)) +
             ((ExStyle(w) & WS_EX_TOPMOST) ? L"(topmost) " : L" ");
    boxFound = boxFound || w == box;
    overlayFirst = overlayFirst || (!boxFound && IsOverlay(w));
  }
  if (boxFound && !overlayFirst) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "from the top: " << desktop::Printable(order);
}

// A spot of the box's face near its top left corner, read off the screen: an opaque
// tint above it would paint (10,0,0) there.
void ExpectTheBoxIsSeen(HWND box) {
  EXPECT_TRUE(AboveEveryOverlay(box));
  const RECT client = ClientRectOnScreen(box);
  const POINT spot{client.left + 3, client.top + 3};
  const auto face = [&] {
    const COLORREF px = ScreenPixel(spot.x, spot.y);
    return px == GetSysColor(COLOR_BTNFACE) || px == GetSysColor(COLOR_WINDOW);
  };
  EXPECT_TRUE(WaitUntil(face, ForEmulation(3s))) << std::hex << ScreenPixel(spot.x, spot.y);
}

const std::string kOpaque = settings_file::Bytes("10", "255");

// Started from a shortcut or the Run box, a refused command line has no console to
// write to: its box is what the user sees.
TEST(BoxesAboveTheTint, ARefusedCommandLineWithoutAConsole) {
  Program app({.ini = kOpaque});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  Program invoked(app, {.arguments = L"/opacity:999", .withoutConsole = true});
  const HWND box = invoked.WaitForMessageBox(ForEmulation(10s));
  ASSERT_NE(box, nullptr) << "no box";
  ExpectTheBoxIsSeen(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(invoked.WaitForExit());
  EXPECT_EQ(invoked.ExitCode(), 2u);
}

// The media window is the active one when a quick key's save fails: the box it owns
// must not lie beneath the tint as its owner does.
TEST(BoxesAboveTheTint, AFailedSaveWhileTheMediaWindowIsActive) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  Program app({.ini = kOpaque, .exe = TestProgramPath()});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  const HWND timer1 = app.TimerWindow(L"Timer1");
  ASSERT_NE(timer1, nullptr);
  PostMessageW(timer1, WM_TIMER, 1, 0);
  const HWND media = app.WaitForWindow(L"TForm3");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(media) != FALSE; }, ForEmulation(5s)));
  SetForegroundWindow(media);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == media; }, 3s));

  const HANDLE locked =
      CreateFileW(app.IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  PressKeys({VK_CONTROL, VK_MENU, VK_NEXT});
  const HWND box = app.WaitForMessageBox(ForEmulation(5s));
  CloseHandle(locked);
  ASSERT_NE(box, nullptr) << "the failed save showed nothing";
  EXPECT_EQ(GetWindow(box, GW_OWNER), media);
  ExpectTheBoxIsSeen(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5s));
}

// The fault report comes while the dying copy's overlay is still up.
TEST(BoxesAboveTheTint, TheFaultReport) {
  Program app({.ini = kOpaque, .exe = CrashesProgramPath()});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  PostMessageW(overlay, WM_CLOSE, 0, 0);
  // Wine's minidump writer takes seconds, and far longer on a busy machine.
  const HWND box = app.WaitForMessageBox(120s);
  ASSERT_NE(box, nullptr) << "no fault report";
  ASSERT_TRUE(IsWindowVisible(overlay)) << "nothing left to lie beneath";
  ExpectTheBoxIsSeen(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(app.WaitForExit());
}

}  // namespace
}  // namespace e2e
