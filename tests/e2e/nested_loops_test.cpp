#include <gtest/gtest.h>

#include "driver.h"
#include "loopback_http_server.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRedCell = 9;

bool MenuGone(Ms within) {
  return WaitUntil([] { return VisiblePopupMenu() == nullptr; }, within);
}

// The dialog takes a user's picks: red and apply, which saves and closes it.
void ExpectTheDialogAppliesRed(const Program& app) {
  auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog) << "no dialog opened";
  // Above the tint wherever it was opened from, so its cells read true on the screen.
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() >= 0; }, 3s))
      << "the dialog is not seen above the tint";
  dialog->ClickCell(kRedCell);
  EXPECT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s))
      << "the click on the red cell did not reach the grid";
  ClickCentre(dialog->apply);
  EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s))
      << "apply did not close the dialog";
  EXPECT_NE(ReadFileBytes(app.IniPath()).find("Color=265\r\n"), std::string::npos)
      << ReadFileBytes(app.IniPath());
  // Hidden first, then destroyed as its loop returns, which an emulated program may take
  // longer to do; no other opens.
  EXPECT_TRUE(WaitUntil([&] { return SettingsDialog::Count(app) == 0; }, ForEmulation(2s)))
      << (app.VisibleWindowOfClass(L"TfrmOptions") ? "another dialog opened"
                                                    : "the dialog was not destroyed");
}

TEST(NestedLoops, TheHotKeyEndsAnOpenTrayMenuFirstAndItsDialogThenWorks) {
  Program app;
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  ASSERT_NE(tray::OpenMenu(), nullptr);
  hotkey::Press();
  EXPECT_TRUE(MenuGone(1s)) << "the menu stayed open over the dialog";
  ExpectTheDialogAppliesRed(app);
  EXPECT_TRUE(app.Running());
}

TEST(NestedLoops, WithTheDialogOpenTheTraySettingsItemOpensNoSecondOneAndLeavesItUsable) {
  Program app;
  const auto open = SettingsDialog::OpenWithTheHotKey(app);
  ASSERT_TRUE(open);
  ASSERT_NE(tray::OpenMenu(), nullptr);
  PressKey('O');
  EXPECT_TRUE(MenuGone(1s));
  // The open one comes to the front with the keyboard instead.
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open->wnd; }, 2s));
  EXPECT_EQ(FocusOf(open->wnd), open->spin);
  Pump(300ms);
  EXPECT_EQ(SettingsDialog::Count(app), 1);
  ExpectTheDialogAppliesRed(app);
}

// The media window's first showing, 30 s after start, falls while the tray menu is
// open, or while the dialog that the hotkey opened from that menu is.
TEST(NestedLoops, TheMediaWindowsFirstShowingInsideTheMenuOrTheDialogLeavesBothWorking) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  enum class During { Menu, Dialog };
  for (During during : {During::Menu, During::Dialog}) {
    SCOPED_TRACE(during == During::Menu ? "showing while the menu is open"
                                        : "showing while the dialog is open");
    const auto started = Clock::now();
    Program app({.exe = TestProgramPath()});
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    const HWND media = app.WaitForWindow(L"TForm3");
    ASSERT_NE(media, nullptr);
    while (Clock::now() - started < 28s) Pump(100ms);
    ASSERT_FALSE(IsWindowVisible(media)) << "shown too early for the scene";

    ASSERT_NE(tray::OpenMenu(), nullptr);
    if (during == During::Dialog) {
      hotkey::Press();
      EXPECT_TRUE(MenuGone(1s));
      ASSERT_TRUE(SettingsDialog::WaitFor(app));
    }
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(media) != FALSE; }, 15s, 50ms))
        << "the media window never showed";
    if (during == During::Menu) {
      // Showing takes the activation: the menu is ended first, as on Windows.
      EXPECT_TRUE(MenuGone(1s));
      hotkey::Press();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheDialogAppliesRed(app));
    EXPECT_TRUE(IsWindowVisible(media));
    EXPECT_TRUE(app.Close());
    EXPECT_EQ(app.ExitCode(), 0u);
  }
}

// Each paint of the variant fails. The failure repeats at every paint, but one report
// shows at a time, and the program goes on answering behind it.
TEST(ErrorReports, AHandlerThatKeepsFailingShowsOneBoxAtATimeAndTheProgramStillAnswers) {
  Program app({.exe = BuiltPath(ST_PAINT_FAILS_PROGRAM)});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  auto boxes = [&] {
    int n = 0;
    for (HWND w : app.TopLevelWindows()) n += ClassName(w) == L"#32770" && IsWindowVisible(w);
    return n;
  };
  HWND box = app.WaitForMessageBox();
  ASSERT_NE(box, nullptr) << "the failing paint was not reported";
  EXPECT_EQ(MessageBoxText(box), L"Painting failed");

  int most = 0;
  for (int i = 0; i < 20; ++i) {
    RedrawWindow(overlay, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    Pump(50ms);
    most = std::max(most, boxes());
  }
  EXPECT_EQ(most, 1) << "reports piled up";

  // It still answers: a message comes back, and a tray double-click hides the tint.
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(overlay, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay); }, 3s));
  EXPECT_EQ(boxes(), 1);

  // Once read, the next failure is reported again, and again alone.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 3s));
  Pump(600ms);
  ASSERT_TRUE(tray::DoubleClickIcon(0));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 3s));
  box = app.WaitForMessageBox();
  EXPECT_NE(box, nullptr) << "a later failure was not reported";
  Pump(500ms);
  EXPECT_EQ(boxes(), 1);

  // The exit item's way out ends the report's loop too.
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(app.ExitCode(), 0u);
  EXPECT_EQ(hotkey::Atom(), 0);
}

struct SessionEnd {
  const char* scene;
  bool paintFails;  // the variant whose first paint is reported
};

// What a log-off sends to every top-level window of the program, visible or hidden,
// without the system's kill afterwards (Windows may leave the process running a while):
// the loops must then unwind by themselves, with no form destroyed under a handler.
void SendSessionEnd(const Program& app) {
  DWORD_PTR answer = 0;
  const std::vector<HWND> windows = app.TopLevelWindows();
  for (HWND w : windows) {
    SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  }
  for (HWND w : windows) {
    SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  }
}

TEST(SessionEnd, WithADialogAMenuOrAReportOpenTheProgramEndsCleanlyByItself) {
  const SessionEnd scenes[] = {{"dialog", false}, {"menu", false}, {"report", true}};
  for (const auto& s : scenes) {
    SCOPED_TRACE(s.scene);
    LaunchOptions options;
    if (s.paintFails) options.exe = BuiltPath(ST_PAINT_FAILS_PROGRAM);
    Program app(options);
    const HWND overlay = app.WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 3s));
    ASSERT_NE(hotkey::Atom(), 0);
    if (std::string_view(s.scene) == "dialog") {
      hotkey::Press();
      ASSERT_TRUE(SettingsDialog::WaitFor(app));
    } else if (std::string_view(s.scene) == "menu") {
      ASSERT_NE(tray::OpenMenu(), nullptr);
    } else {
      ASSERT_NE(app.WaitForMessageBox(), nullptr);
    }

    SendSessionEnd(app);
    EXPECT_TRUE(app.WaitForExit(5s)) << "a loop kept the program from ending";
    if (app.Running()) continue;  // the destructor ends it
    EXPECT_EQ(app.ExitCode(), 0u) << "ended by a crash";
    EXPECT_FALSE(tray::HasIcon(overlay));
    EXPECT_EQ(hotkey::Atom(), 0);
    EXPECT_EQ(VisiblePopupMenu(), nullptr);
    WIN32_FIND_DATAW found;
    const HANDLE dump = FindFirstFileW((app.Folder() + L"\\*.dmp").c_str(), &found);
    EXPECT_EQ(dump, INVALID_HANDLE_VALUE) << "the crash reporter wrote a dump";
    if (dump != INVALID_HANDLE_VALUE) FindClose(dump);
  }
}

}  // namespace
}  // namespace e2e
