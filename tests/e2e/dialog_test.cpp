#include <gtest/gtest.h>

#include "backdrop.h"
#include "driver.h"
#include "loopback_http_server.h"

namespace e2e {
namespace {

constexpr int kRedCell = 9;

bool Contains(const std::string& bytes, std::string_view part) {
  return bytes.find(part) != std::string::npos;
}

// A copy whose overlay is up and whose dialog was opened by Ctrl+Alt+R.
class DialogTest : public ::testing::Test {
 protected:
  void Open(const LaunchOptions& options = {}) {
    app_ = std::make_unique<Program>(options);
    overlay_ = app_->WaitForOverlay();
    ASSERT_NE(overlay_, nullptr);
    hotkey::Press();
    auto d = SettingsDialog::WaitFor(*app_);
    ASSERT_TRUE(d) << "Ctrl+Alt+R opened no dialog";
    ASSERT_TRUE(d->grid && d->spin && d->apply && d->tarvelo);
    dialog_ = *d;
    // Painted and ready for input once its grid shows the mark.
    ASSERT_TRUE(WaitUntil([&] { return dialog_.PickedCell() >= 0; }, 5s));
  }
  bool DialogClosed() {
    return WaitUntil([&] { return !app_->VisibleWindowOfClass(L"TfrmOptions"); }, 3s);
  }

  std::unique_ptr<Program> app_;
  HWND overlay_ = nullptr;
  SettingsDialog dialog_;
};

TEST_F(DialogTest, OpensCentredWithTheCurrentValuesAndApplyingThemChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(WindowText(dialog_.wnd), L"配置");
  const RECT r = WindowRect(dialog_.wnd);
  EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  EXPECT_EQ(dialog_.PickedCell(), 0);  // black
  EXPECT_EQ(dialog_.SpinText(), L"127");
  EXPECT_EQ(FocusOf(dialog_.wnd), dialog_.spin);

  ClickCentre(dialog_.apply);
  ASSERT_TRUE(DialogClosed());
  const std::string ini = ReadFileBytes(app_->IniPath());
  EXPECT_EQ(ini, settings_file::Bytes("10", "127"));
  EXPECT_EQ(GetLayered(overlay_)->alpha, 127);
  // Where the dialog was, once the overlay has painted it again.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(500, 400) == RGB(10, 0, 0); }, 3s))
      << std::hex << ScreenPixel(500, 400);
}

TEST_F(DialogTest, PickingRedAppliesItToTheOverlayAndTheFileAndIsPickedNextTime) {
  ASSERT_NO_FATAL_FAILURE(Open());
  dialog_.ClickCell(kRedCell);
  EXPECT_TRUE(WaitUntil([&] { return dialog_.PickedCell() == kRedCell; }, 2s));
  EXPECT_NE(FocusOf(dialog_.wnd), dialog_.grid);
  ClickCentre(dialog_.apply);
  ASSERT_TRUE(DialogClosed());

  // Stored as 0x000109, the picked red plus the offset of 10, and painted red.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(500, 400) == RGB(255, 0, 0); }, 3s))
      << std::hex << ScreenPixel(500, 400);
  EXPECT_TRUE(Contains(ReadFileBytes(app_->IniPath()), "Color=265\r\n"));

  // Opened from the tray menu, the dialog lies above the tint, so its cells read true.
  ASSERT_NE(tray::OpenMenu(), nullptr);
  PressKey('O');
  auto again = SettingsDialog::WaitFor(*app_);
  ASSERT_TRUE(again);
  EXPECT_TRUE(WaitUntil([&] { return again->PickedCell() == kRedCell; }, 2s));
}

// At full opacity the screen shows the painted colour itself. Where the offset of 10
// carries out of the red byte, the picked colour is painted, while the file keeps the
// picked colour plus 10.
TEST_F(DialogTest, EachPickedColourPaintsAsPickedAndIsSavedPlusTen) {
  const struct {
    const char* name;
    int cell;
    const char* saved;
    COLORREF painted;
  } cases[] = {
      {"red", 9, "265", RGB(255, 0, 0)},
      {"yellow", 11, "65545", RGB(255, 255, 0)},
      {"fuchsia", 13, "16711945", RGB(255, 0, 255)},
      {"white", 15, "16777225", RGB(255, 255, 255)},
      {"lime, which does not carry", 10, "65290", RGB(10, 255, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open({.ini = settings_file::Bytes("10", "255")}));
    dialog_.ClickCell(c.cell);
    ASSERT_TRUE(WaitUntil([&] { return dialog_.PickedCell() == c.cell; }, 2s));
    ClickCentre(dialog_.apply);
    ASSERT_TRUE(DialogClosed());
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(500, 400) == c.painted; }, 3s))
        << std::hex << ScreenPixel(500, 400);
    EXPECT_EQ(ReadFileBytes(app_->IniPath()), settings_file::Bytes(c.saved, "255"));
    app_.reset();
  }
}

struct SpinCase {
  const wchar_t* typed;
  const char* saved;
};

TEST_F(DialogTest, TheOpacityFieldIsPulledIntoRangeWhenApplied) {
  const SpinCase cases[] = {{L"300", "AV=255\r\n"}, {L"", "AV=1\r\n"}, {L"0", "AV=1\r\n"},
                            {L"64", "AV=64\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"");
    ASSERT_NO_FATAL_FAILURE(Open());
    dialog_.ReplaceSpinText(c.typed);
    EXPECT_EQ(dialog_.SpinText(), c.typed);
    ClickCentre(dialog_.apply);
    ASSERT_TRUE(DialogClosed());
    EXPECT_TRUE(Contains(ReadFileBytes(app_->IniPath()), c.saved)) << ReadFileBytes(app_->IniPath());
    app_.reset();
  }
}

TEST_F(DialogTest, RefusesLettersKeepsOpenOnEscAndTabsOverTheFieldAndButtonsOnly) {
  ASSERT_NO_FATAL_FAILURE(Open());
  dialog_.ReplaceSpinText(L"12");
  TypeText(L"ab");
  EXPECT_EQ(dialog_.SpinText(), L"12");
  TypeText(L"3");
  EXPECT_EQ(dialog_.SpinText(), L"123");

  PressKey(VK_ESCAPE);
  Pump(300ms);
  EXPECT_TRUE(IsWindowVisible(dialog_.wnd));

  std::vector<HWND> visited{FocusOf(dialog_.wnd)};
  for (int i = 0; i < 3; ++i) {
    PressKey(VK_TAB);
    visited.push_back(FocusOf(dialog_.wnd));
  }
  EXPECT_EQ(visited, (std::vector<HWND>{dialog_.spin, dialog_.apply, dialog_.tarvelo, dialog_.spin}));

  // Enter in the field presses no button; on a focused button it does.
  PressKey(VK_RETURN);
  Pump(300ms);
  EXPECT_TRUE(IsWindowVisible(dialog_.wnd));
  PressKey(VK_TAB);
  ASSERT_EQ(FocusOf(dialog_.wnd), dialog_.apply);
  PressKey(VK_RETURN);
  ASSERT_TRUE(DialogClosed());
  EXPECT_TRUE(Contains(ReadFileBytes(app_->IniPath()), "AV=123\r\n"));
}

TEST_F(DialogTest, DisablesTheOverlayWhileOpenAndClosingWithTheCloseBoxChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open({.ini = settings_file::Bytes("265", "90")}));
  EXPECT_FALSE(IsWindowEnabled(overlay_));
  EXPECT_EQ(dialog_.PickedCell(), kRedCell);
  EXPECT_EQ(dialog_.SpinText(), L"90");
  dialog_.ClickCell(0);
  dialog_.ReplaceSpinText(L"200");

  PostMessageW(dialog_.wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(DialogClosed());
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(overlay_) != FALSE; }, 2s));
  EXPECT_EQ(ReadFileBytes(app_->IniPath()), settings_file::Bytes("265", "90"));
  EXPECT_EQ(GetLayered(overlay_)->alpha, 90);
}

TEST_F(DialogTest, AnOpacityOfZeroShowsAsOne) {
  ASSERT_NO_FATAL_FAILURE(Open({.ini = settings_file::Bytes("10", "0")}));
  EXPECT_EQ(dialog_.SpinText(), L"1");
}

TEST_F(DialogTest, AFailingSaveKeepsTheDialogOpenAndTheNewColourShown) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // A folder where the settings file should be: the system refuses to write it.
  ASSERT_TRUE(CreateDirectoryW(app_->IniPath().c_str(), nullptr));
  const std::wstring keep = app_->Folder() + L"\\keep.txt";
  WriteFileBytes(keep, "mine");
  WriteFileBytes(app_->IniPath() + L"\\inside.txt", "also mine");

  dialog_.ClickCell(kRedCell);
  ClickCentre(dialog_.apply);
  const HWND box = app_->WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), L"Unable to write to " + app_->IniPath());
  EXPECT_EQ(WindowText(box), L"Tarvelo屏幕色彩亮度调节器");
  EXPECT_TRUE(IsWindowVisible(dialog_.wnd));
  // The overlay already shows the new colour, though nothing was saved.
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(20, 700) == RGB(255, 0, 0); }, 3s))
      << std::hex << ScreenPixel(20, 700);

  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 3s));
  EXPECT_TRUE(IsWindowVisible(dialog_.wnd));
  EXPECT_EQ(ReadFileBytes(keep), "mine");
  EXPECT_EQ(ReadFileBytes(app_->IniPath() + L"\\inside.txt"), "also mine");
  PostMessageW(dialog_.wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(DialogClosed());
  DeleteFileW((app_->IniPath() + L"\\inside.txt").c_str());
  RemoveDirectoryW(app_->IniPath().c_str());
}

// The dialog's own pixels, read off the screen: a blank spot of its face, and the red
// cell, which an opaque tint above would both paint (10,0,0).
void ExpectTheDialogIsSeen(const SettingsDialog& dialog) {
  const RECT client = ClientRectOnScreen(dialog.wnd);
  const auto px = [](int value96) { return MulDiv(value96, HarnessDpi(), 96); };
  const POINT blank{client.left + px(130), client.top + px(100)};
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(blank.x, blank.y) == GetSysColor(COLOR_BTNFACE); }, 3s))
      << std::hex << ScreenPixel(blank.x, blank.y);
  // The grid paints after the face; slowly where the program is emulated.
  const RECT red = dialog.Cell(kRedCell);
  const POINT inRed{(red.left + red.right) / 2, (red.top + red.bottom) / 2};
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(inRed.x, inRed.y) == RGB(255, 0, 0); }, 3s))
      << std::hex << ScreenPixel(inRed.x, inRed.y);
  EXPECT_TRUE(WaitUntil([&] { return dialog.PickedCell() >= 0; }, 3s));
}

// An opaque tint, and the dialog opened by the hotkey while a window of another program,
// or the media window, is the active one: it lies above the tint, without a taskbar
// button; the hotkey brings it back to the front with the keyboard once another window
// was clicked; red and "应用" then apply and save.
TEST(DialogAboveTheTint, OpenedFromAnotherProgramOrTheMediaWindowItIsSeenAndComesBack) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  for (const bool fromMedia : {false, true}) {
    SCOPED_TRACE(fromMedia ? "opened from the media window" : "opened from another program");
    Program app({.ini = settings_file::Bytes("10", "255"), .exe = TestProgramPath()});
    const HWND overlay = app.WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    // Beneath the tint, under where the dialog opens.
    Backdrop other({300, 250, 720, 540}, RGB(0, 0, 200));
    HWND active = other.Handle();
    SetForegroundWindow(other.Handle());
    if (fromMedia) {
      const HWND timer1 = app.TimerWindow(L"Timer1");
      ASSERT_NE(timer1, nullptr);
      PostMessageW(timer1, WM_TIMER, 1, 0);
      active = app.WaitForWindow(L"TForm3");
      ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(active) != FALSE; }, 5s));
    }
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == active; }, 3s));

    hotkey::Press();
    auto dialog = SettingsDialog::WaitFor(app);
    ASSERT_TRUE(dialog) << "Ctrl+Alt+R opened no dialog";
    ExpectTheDialogIsSeen(*dialog);
    EXPECT_EQ(GetWindow(dialog->wnd, GW_OWNER), overlay);
    EXPECT_TRUE(ExStyle(dialog->wnd) & WS_EX_TOPMOST);
    EXPECT_FALSE(app.HasTaskbarButton());

    // Another window takes the activation; the dialog stays in sight above the tint.
    Click(310, 260);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Handle(); }, 3s));
    ExpectTheDialogIsSeen(*dialog);
    hotkey::Press();
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog->wnd; }, 3s))
        << "the open dialog did not come back to the front";
    EXPECT_EQ(FocusOf(dialog->wnd), dialog->spin);
    EXPECT_EQ(SettingsDialog::Count(app), 1);

    // The keyboard reaches the field: the typed opacity is the one saved.
    dialog->ReplaceSpinText(L"200");
    dialog->ClickCell(kRedCell);
    ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));
    ClickCentre(dialog->apply);
    ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
    EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "200"));
    EXPECT_TRUE(app.Close());
  }
}

// Explorer.exe hands the address on to the browser, which a recorder stands in for.
TEST_F(DialogTest, TheMakersButtonHasExplorerOpenTheAddressAndStaysOpen) {
  BrowserStandIn browser{LaunchRecorderPath()};
  ASSERT_NO_FATAL_FAILURE(Open());
  ClickCentre(dialog_.tarvelo);
  const DWORD explorer = browser.WatchHandOn(app_->Pid(), L"explorer.exe");
  ASSERT_NE(explorer, 0u) << "the program started no Explorer.exe";
  EXPECT_EQ(browser.Launches(), (std::vector<BrowserStandIn::Launch>{{ST_HOME_PAGE_URL, explorer}}));
  EXPECT_TRUE(IsWindowVisible(dialog_.wnd));
}

}  // namespace
}  // namespace e2e
