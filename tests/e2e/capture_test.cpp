#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

HWND RunningOverlay() {
  HWND overlay = nullptr;
  WaitUntil(
      [&] {
        overlay = FindWindowW(L"TForm1", nullptr);
        return overlay && IsWindowVisible(overlay);
      },
      10s);
  return overlay;
}

struct BoxSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindBoxOf(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<BoxSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid == s->pid && IsWindowVisible(wnd) && ClassName(wnd) == L"#32770") s->found = wnd;
  return TRUE;
}

// Probes for capture_refused.sh, which starts the program itself so that Wine's trace
// of the request reaches a file; they are disabled in the ordinary run.
//
// The program that Wine refused runs on as any other: its overlay is up, layered,
// click-through and topmost, its icon is in the tray, and it reported nothing.
TEST(Capture, DISABLED_RunsOnWhole) {
  const HWND overlay = RunningOverlay();
  ASSERT_NE(overlay, nullptr);
  const auto layered = GetLayered(overlay);
  ASSERT_TRUE(layered);
  EXPECT_EQ(layered->flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
  EXPECT_EQ(layered->alpha, 127);
  EXPECT_EQ(layered->key, 0u);
  const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
  EXPECT_EQ(ExStyle(overlay) & wanted, wanted);
  EXPECT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 5s));
  // Two double-clicks on the icon, posted behind whatever the program still had queued:
  // once the overlay has hidden and shown again, a report due from that is on screen.
  for (const bool shown : {false, true}) {
    PostMessageW(overlay, 34748, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitUntil([&] { return (IsWindowVisible(overlay) != FALSE) == shown; }, 5s));
  }
  BoxSearch boxes{0, nullptr};
  GetWindowThreadProcessId(overlay, &boxes.pid);
  EnumWindows(&FindBoxOf, reinterpret_cast<LPARAM>(&boxes));
  EXPECT_EQ(boxes.found, nullptr) << "the program reported something";
  // The script matches these against the requests in Wine's trace: the main overlay's
  // and, in the two-monitor harness, the second monitor's.
  std::vector<HWND> overlays{overlay};
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"TMonitorOverlay", nullptr)) != nullptr;) {
    overlays.push_back(w);
  }
  EXPECT_EQ(overlays.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
  for (HWND w : overlays) {
    std::printf("overlay %llx\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)));
  }
}

// Ends it as its exit menu item does.
TEST(Capture, DISABLED_Close) {
  const HWND overlay = RunningOverlay();
  ASSERT_NE(overlay, nullptr);
  PostMessageW(overlay, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace e2e
