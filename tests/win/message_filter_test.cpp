#include <gtest/gtest.h>
#include <windows.h>

#include "message_filter.h"

namespace {

// The system is asked for the window it names; with no window there is nothing to ask.
TEST(MessageFilter, AsksTheSystemToLetAMessageReachTheWindow) {
  const HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);
  const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  EXPECT_TRUE(st::AllowMessageFromLowerIntegrity(wnd, message));
  EXPECT_FALSE(st::AllowMessageFromLowerIntegrity(nullptr, message));
  EXPECT_FALSE(st::AllowMessageFromLowerIntegrity(wnd, 0));
  DestroyWindow(wnd);
}

}  // namespace
