/*
 * Opens the settings dialog with the hotkey and compares its window styles with the exact set a
 * fixed dialog frame has.
 */
#include <gtest/gtest.h>

#include "driver.h"

namespace e2e {
namespace {

// A dialog's frame, not resizable, whose caption bar holds only the close box.
TEST(DialogFrame, IsAModalDialogFrameWithOnlyACloseBox) {
  Program app;
  const auto dialog = SettingsDialog::OpenWithTheHotKey(app);
  ASSERT_TRUE(dialog);
  // The mask also names the styles that must be absent: a WS_THICKFRAME or WS_MINIMIZEBOX survives
  // it and breaks the equality, while bits outside it, such as WS_VISIBLE, are ignored.
  constexpr LONG_PTR kFrame = WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                              WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME;
  EXPECT_EQ(Style(dialog->wnd) & kFrame, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)
      << std::hex << Style(dialog->wnd);
  constexpr LONG_PTR kExFrame = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW |
                                WS_EX_CONTEXTHELP | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
  EXPECT_EQ(ExStyle(dialog->wnd) & kExFrame, WS_EX_DLGMODALFRAME)
      << std::hex << ExStyle(dialog->wnd);
  SettingsDialog::Close(app);
}

}  // namespace
}  // namespace e2e
