#include <gtest/gtest.h>

#include "driver.h"

namespace e2e {
namespace {

const char kSection[] = "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n";

std::string IniWith(std::string_view color, std::string_view av) {
  return std::string(kSection) + "Color=" + std::string(color) + "\r\nAV=" + std::string(av) + "\r\n";
}

TEST(Overlay, IsALayeredClickThroughTopmostPopupOwnedByTheApplicationWindow) {
  Program app({.ini = IniWith("10", "200")});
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

}  // namespace
}  // namespace e2e
