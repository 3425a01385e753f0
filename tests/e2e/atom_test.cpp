#include <gtest/gtest.h>

#include "driver.h"

namespace e2e {
namespace {

// Probes for the session-end script, which runs them around a log-off; they are
// disabled in the ordinary run. Each that opens something leaves it open.
TEST(Atom, DISABLED_IsHeld) { EXPECT_NE(hotkey::Atom(), 0); }
TEST(Atom, DISABLED_IsFree) { EXPECT_EQ(hotkey::Atom(), 0); }
TEST(Atom, DISABLED_OpensTheDialogAndLeavesItOpen) {
  PressKeys({VK_CONTROL, VK_MENU, 'R'});
  EXPECT_TRUE(WaitUntil([] { return FindWindowW(L"TfrmOptions", nullptr) != nullptr; }, 5s));
}
TEST(Atom, DISABLED_OpensTheTrayMenuAndLeavesItOpen) { EXPECT_NE(tray::OpenMenu(), nullptr); }
TEST(Atom, DISABLED_ShowsAReport) {
  EXPECT_TRUE(WaitUntil(
      [] { return FindWindowW(L"#32770", L"Tarvelo屏幕色彩亮度调节器") != nullptr; }, 10s));
}

}  // namespace
}  // namespace e2e
