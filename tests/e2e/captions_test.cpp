#include <gtest/gtest.h>

#include "driver.h"
#include "painted_text.h"

namespace e2e {
namespace {

enum class Painter { Overlay, Dialog };

// The labels' captions as they show: the overlay's in the button highlight colour on its
// tint, the dialog's in the window text colour on the button face.
TEST(Captions, EachLabelShowsItsCaption) {
  const COLORREF tint = RGB(10, 0, 0);  // Color=10
  const struct {
    Painter painter;
    const wchar_t* text;
    COLORREF ink, background;
  } labels[] = {
      {Painter::Overlay, L"系统热键(CTRL+ALT+R)", GetSysColor(COLOR_BTNHIGHLIGHT), tint},
      {Painter::Dialog, L"色偏设置", GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)},
      {Painter::Dialog, L"颜色亮度调节", GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)},
  };
  Program app({.ini = settings_file::Bytes("10", "255")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  // The overlay's first, before the dialog covers any of it.
  for (const auto& label : labels) {
    if (label.painter != Painter::Overlay) continue;
    EXPECT_TRUE(WaitUntil([&] {
      return ShowsCaption(WindowRect(overlay), {label.text, label.ink, label.background});
    }, 3s)) << desktop::Printable(label.text) << " is not on the overlay";
  }
  hotkey::Press();
  const auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  for (const auto& label : labels) {
    if (label.painter != Painter::Dialog) continue;
    EXPECT_TRUE(WaitUntil([&] {
      return ShowsCaption(ClientRectOnScreen(dialog->wnd), {label.text, label.ink, label.background});
    }, 3s)) << desktop::Printable(label.text) << " is not on the dialog";
  }
  SettingsDialog::Close(app);
}

}  // namespace
}  // namespace e2e
