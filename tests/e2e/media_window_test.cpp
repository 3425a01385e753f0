#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "loopback_http_server.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::wstring kTitle(L"Tarvelo屏幕色彩亮度调节器");

// The system's text for a COM failure code, or the code itself where it has none, as
// the program's central handler shows it.
std::wstring OleErrorText(HRESULT hr) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n ? std::wstring(buffer, n) : L"";
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    wchar_t code[16];
    swprintf(code, 16, L"%08lX", static_cast<unsigned long>(hr));
    text = std::wstring(L"OLE error ") + code;
  }
  return text;
}

struct Box {
  std::wstring caption, text;
};

// The message boxes one copy of the program shows: each is read once and pressed
// away with OK, as a user would.
class MessageBoxes {
 public:
  explicit MessageBoxes(const Program& app) : app_(app) {}
  void Poll() {
    // A handle that is gone may be given to a later box, which must count again.
    std::erase_if(handled_, [](HWND w) { return !IsWindow(w); });
    for (HWND w : app_.TopLevelWindows()) {
      if (ClassName(w) != L"#32770" || !IsWindowVisible(w) || !handled_.insert(w).second) continue;
      wchar_t text[1024] = {};
      GetDlgItemTextW(w, 0xFFFF, text, 1024);
      seen_.push_back({WindowText(w), text});
      PostMessageW(w, WM_COMMAND, IDOK, 0);
    }
  }
  const std::vector<Box>& Seen() const noexcept { return seen_; }

 private:
  const Program& app_;
  std::set<HWND> handled_;
  std::vector<Box> seen_;
};

bool Visible(HWND wnd) { return IsWindowVisible(wnd) != FALSE; }

// Ends the program as its exit item does: it must release the browser control and
// leave without the crash reporter's dump.
void ExpectACleanExit(Program& app) {
  EXPECT_TRUE(app.Close());
  EXPECT_EQ(app.ExitCode(), 0u);
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW((app.Folder() + L"\\*.dmp").c_str(), &found);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a crash dump was written";
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

// The outer rectangle ends 15 px inside the screen's right edge and 30 px above its
// bottom edge (on 1024x768 with a 350x293 window, at 659,445). Its outer size is
// reckoned from its client area and the frame the system's metrics give its styles, so
// the place is checked whatever frame this Wine draws.
void ExpectAtTheLowerRight(HWND media) {
  const RECT r = WindowRect(media);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  RECT outer = desktop::ClientRect(media);
  ASSERT_TRUE(AdjustWindowRectEx(&outer, static_cast<DWORD>(Style(media)), FALSE,
                                 static_cast<DWORD>(ExStyle(media))));
  const int outerW = outer.right - outer.left, outerH = outer.bottom - outer.top;
  EXPECT_EQ(r.left, screenW - outerW - 15);
  EXPECT_EQ(r.top, screenH - outerH - 30);
  EXPECT_EQ(r.right, screenW - 15);
  EXPECT_EQ(r.bottom, screenH - 30);
  std::printf("media window outer rectangle %ld,%ld %ldx%ld\n", r.left, r.top, r.right - r.left,
              r.bottom - r.top);
}

// One run covers the whole first half-minute and the minute after the first showing.
TEST(MediaWindow, LoadsItsPageAtStartAndShowsOnceAtThirtySecondsAtTheLowerRight) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  const auto started = Clock::now();
  Program app({.exe = TestProgramPath()});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);

  // It exists from the start, hidden, owned by the application window, not topmost.
  const HWND media = app.WaitForWindow(L"TForm3");
  ASSERT_NE(media, nullptr);
  EXPECT_FALSE(Visible(media));
  EXPECT_EQ(WindowText(media), L"Vistrel媒体视窗");
  EXPECT_EQ(GetWindow(media, GW_OWNER), app.ApplicationWindow());
  EXPECT_FALSE(ExStyle(media) & WS_EX_TOPMOST);
  EXPECT_FALSE(Style(media) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(Style(media) & WS_SYSMENU);

  // Creating it started loading the page.
  EXPECT_TRUE(WaitUntil([&] { return server.Saw("GET /form2/news.htm "); }, 20s))
      << "requests: " << server.RequestLines().size();

  // Nothing shows it before the first tick, 30 s after its timers started.
  ASSERT_TRUE(WaitUntil([&] { return Visible(media); }, 45s, 50ms)) << "it never appeared";
  const auto shownAfter = std::chrono::duration_cast<Ms>(Clock::now() - started);
  EXPECT_GE(shownAfter.count(), 29900);
  EXPECT_LE(shownAfter.count(), 36000);
  ExpectAtTheLowerRight(media);
  EXPECT_FALSE(app.HasTaskbarButton());

  // Its close box hides it, and the program goes on.
  PostMessageW(media, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !Visible(media); }, 5s));
  EXPECT_TRUE(IsWindow(media));
  EXPECT_TRUE(app.Running());
  EXPECT_TRUE(Visible(overlay));

  // Timer1 was stopped after its one tick: the next showing is Timer3's, hours away.
  EXPECT_FALSE(WaitUntil([&] { return Visible(media); }, 60s, 50ms))
      << "it came back after being closed";
  EXPECT_TRUE(app.Running());

  int pageLoads = 0;
  std::string seen;
  const auto lines = server.RequestLines();
  const auto times = server.RequestTimes();
  for (size_t i = 0; i < lines.size(); ++i) {
    pageLoads += lines[i].rfind("GET /form2/news.htm ", 0) == 0;
    seen += lines[i] + " at " +
            std::to_string(std::chrono::duration_cast<Ms>(times[i] - started).count()) + " ms\n";
  }
  EXPECT_EQ(pageLoads, 1) << "the page is loaded once and never again; requests:\n" << seen;
  ExpectACleanExit(app);
}

// On a busy system the first ticks of Timer1 (30 s) and Timer2 (30.01 s) can both be
// pending, and either may be handled first. The test hands the program Timer2's tick
// ahead of Timer1's: the window still shows once, at 30 s, and not again.
TEST(MediaWindow, ShowsOnceAtThirtySecondsWhenTimer2sTickIsHandledFirst) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  const auto started = Clock::now();
  Program app({.exe = TestProgramPath()});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  const HWND media = app.WaitForWindow(L"TForm3");
  ASSERT_NE(media, nullptr);
  const HWND timer2 = app.TimerWindow(L"Timer2");
  ASSERT_NE(timer2, nullptr);
  ASSERT_NE(app.TimerWindow(L"Timer1"), nullptr);

  WaitUntil([&] { return Clock::now() - started >= 28s; }, 30s, 100ms);
  ASSERT_FALSE(Visible(media));
  PostMessageW(timer2, WM_TIMER, 1, 0);
  ASSERT_TRUE(WaitUntil([&] { return Visible(media); }, 15s, 50ms)) << "the first showing was lost";
  const auto shownAfter = std::chrono::duration_cast<Ms>(Clock::now() - started);
  EXPECT_GE(shownAfter.count(), 29900);
  EXPECT_LE(shownAfter.count(), 36000);
  PostMessageW(media, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !Visible(media); }, 5s));

  // Past Timer1's second tick: it stopped itself after its showing.
  const auto untilSecondTickPassed = std::chrono::duration_cast<Ms>(started + 64s - Clock::now());
  EXPECT_FALSE(WaitUntil([&] { return Visible(media); }, untilSecondTickPassed, 50ms))
      << "it showed a second time";
  ExpectACleanExit(app);
}

// Both variants run side by side: each reports its failure once, as the page was to
// load, and still shows its window, empty, on schedule.
TEST(MediaWindow, ABrowserThatCannotBeCreatedOrNavigateIsReportedOnceAndTheWindowStillShows) {
  testing_support::LoopbackHttpServer server(ST_TEST_MEDIA_PORT);
  const struct {
    const char* what;
    std::wstring exe;
    HRESULT failure;
  } cases[] = {
      {"control cannot be created", BuiltPath(ST_NO_BROWSER_PROGRAM), REGDB_E_CLASSNOTREG},
      {"navigation fails", BuiltPath(ST_NO_NAVIGATION_PROGRAM), E_FAIL},
  };
  std::vector<std::unique_ptr<Program>> apps;
  std::vector<std::unique_ptr<MessageBoxes>> boxes;
  for (const auto& c : cases) {
    apps.push_back(std::make_unique<Program>(LaunchOptions{.exe = c.exe}));
    boxes.push_back(std::make_unique<MessageBoxes>(*apps.back()));
  }
  const auto pollBoxes = [&] {
    for (auto& b : boxes) b->Poll();
  };
  const auto all = [&](auto predicate) {
    return WaitUntil(
        [&] {
          pollBoxes();
          for (auto& app : apps) {
            if (!predicate(*app)) return false;
          }
          return true;
        },
        45s, 50ms);
  };

  // Start-up goes on past the report: the overlay comes up.
  EXPECT_TRUE(all([](Program& app) {
    const HWND w = app.FindWindowOfClass(L"TForm1");
    return w && Visible(w);
  }));
  EXPECT_TRUE(all([](Program& app) {
    const HWND w = app.FindWindowOfClass(L"TForm3");
    return w && Visible(w);
  })) << "a media window did not appear";

  for (size_t i = 0; i < apps.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto& seen = boxes[i]->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, kTitle);
    EXPECT_EQ(seen[0].text, OleErrorText(cases[i].failure));
    EXPECT_FALSE(seen[0].text.empty());
    ExpectAtTheLowerRight(apps[i]->FindWindowOfClass(L"TForm3"));
    ExpectACleanExit(*apps[i]);
  }
  EXPECT_TRUE(server.RequestLines().empty()) << "a failed navigation still asked for the page";
}

TEST(Startup, WithoutATimerLeftItReportsAndEndsBeforeTheMessageLoop) {
  Program app({.exe = BuiltPath(ST_NO_TIMERS_PROGRAM)});
  MessageBoxes boxes(app);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const HWND overlay = app.FindWindowOfClass(L"TForm1");
        EXPECT_FALSE(overlay && Visible(overlay)) << "the overlay was shown";
        // The box is up while the failure is reported: FormCreate never ran.
        if (!app.TopLevelWindows().empty() && boxes.Seen().empty()) {
          EXPECT_EQ(hotkey::Atom(), 0) << "the hotkey was registered";
        }
        boxes.Poll();
        return !boxes.Seen().empty();
      },
      20s));
  EXPECT_EQ(boxes.Seen()[0].caption, kTitle);
  EXPECT_EQ(boxes.Seen()[0].text, L"Not enough timers available");
  EXPECT_EQ(app.FindWindowOfClass(L"TForm3"), nullptr) << "the media window was created";
  ASSERT_TRUE(app.WaitForExit(10s));
  EXPECT_EQ(app.ExitCode(), 1u);
  EXPECT_EQ(boxes.Seen().size(), 1u);
}

}  // namespace
}  // namespace e2e
