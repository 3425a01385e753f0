#include <gtest/gtest.h>

#include <cstdio>

#include "driver.h"

namespace e2e {
namespace {

BYTE OverlayAlpha(HWND overlay) {
  const auto layered = GetLayered(overlay);
  return layered ? layered->alpha : 0;
}

TEST(SettingsFile, NoFileMeansColourTenAtOpacity127AndNoFileAppears) {
  Program app;
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(OverlayAlpha(overlay), 127);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(400, 300) == RGB(10, 0, 0); }, 3s));
  EXPECT_TRUE(app.Close());
  EXPECT_FALSE(FileExists(app.IniPath()));
}

// Applies what the dialog shows, or the cell given, and waits for it to close.
void ApplyInTheDialog(const Program& app, int cell = -1) {
  const auto dialog = SettingsDialog::OpenWithTheHotKey(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() >= 0; }, 5s)) << "the dialog was not painted";
  if (cell >= 0) {
    dialog->ClickCell(cell);
    ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == cell; }, 2s));
  }
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
}

TEST(SettingsFile, AnotherTitlesSectionIsIgnoredAndLeftAlone) {
  const std::string other = "[Tarvelo]\r\nColor=255\r\nAV=50\r\n";
  Program app({.ini = other});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(OverlayAlpha(overlay), 127);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(400, 300) == RGB(10, 0, 0); }, 3s));
  // Left alone also by a save, which adds the program's own section after it.
  ASSERT_NO_FATAL_FAILURE(ApplyInTheDialog(app));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), other + settings_file::Bytes("10", "127"));
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(ReadFileBytes(app.IniPath()), other + settings_file::Bytes("10", "127"));
}

// A save through the real program rewrites its two values where they stand and keeps
// every other byte: sections before and after its own, and keys written by hand in it.
TEST(SettingsFile, AnApplyKeepsOtherSectionsAndHandWrittenKeys) {
  const std::string before = "[Other]\r\nx=1\r\n";
  const std::string after = "[Another program]\r\nColor=5\r\nAV=6\r\n";
  const auto file = [&](const char* color) {
    return before + settings_file::Section() + "HideFromCapture=1\r\nColor=" + color +
           "\r\nAllMonitors=1\r\nAV=90\r\n" + after;
  };
  Program app({.ini = file("265")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ApplyInTheDialog(app, 12));  // blue, 0xFF0000
  EXPECT_EQ(ReadFileBytes(app.IniPath()), file("16711690"));
}

TEST(SettingsFile, WorksFromAFolderNamedOutsideTheAnsiCodePage) {
  // 乗 and 表 end in byte 0x5C in GBK and Shift-JIS: no path separator hides in them.
  Program app({.ini = settings_file::Section() + "Color=0x0000FF\r\nAV=77\r\n",
               .folderHint = L"屏幕乗表"});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(OverlayAlpha(overlay), 77);
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(400, 300) == RGB(255, 0, 0); }, 3s));
}

TEST(SettingsFile, OpacityKeepsTheLowEightBits) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"300", 44}, {"-1", 255}, {"256", 0}};
  for (const auto& [text, alpha] : cases) {
    SCOPED_TRACE(text);
    Program app({.ini = settings_file::Section() + "AV=" + text + "\r\n"});
    const HWND overlay = app.WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(OverlayAlpha(overlay), alpha);
  }
}

// The title's GB2312 bytes go through the system's profile functions under the running
// ANSI code page: an existing file is read, and an apply rewrites that same section.
// The README says under which code pages this was measured to hold.
TEST(SettingsFile, AnExistingFileIsReadAndAnApplyRewritesItsOwnSection) {
  std::printf("ANSI code page %u\n", GetACP());
  Program app({.ini = settings_file::Bytes("265", "90")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(OverlayAlpha(overlay), 90);
  hotkey::Press();
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(WaitUntil([&] { return dialog->PickedCell() == 9; }, 5s)) << "red was not read";
  dialog->ClickCell(12);  // blue, 0xFF0000
  EXPECT_TRUE(WaitUntil([&] { return dialog->PickedCell() == 12; }, 2s));
  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("16711690", "90"));
}

}  // namespace
}  // namespace e2e
