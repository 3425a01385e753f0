/*
 * Runs both timer classes on real system timers and counts their ticks in locals the handlers
 * capture by reference. Ticks arrive as window messages, so a count moves only while Pump or
 * WaitUntil handles messages and can be compared freely in between. Where ticks are due, a test
 * waits for a count with a generous limit; where none may come, it pumps for a fixed span. The
 * failure cases inject a fault or throw from a handler, then check what reaches the caller or the
 * message box.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "Unit1.h"
#include "application.h"
#include "fault_guard.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "message_box_watcher.h"
#include "timer.h"
#include "wait.h"
#include "window_timer.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using desktop::WaitUntil;
using testing_support::FaultGuard;

constexpr st::desc::Component kFastTimer{
    .name = "FastTimer", .kind = st::desc::Kind::Timer, .interval = 40};

class TTimerHost : public st::TForm {
 public:
  TTimerHost() : TForm(L"TTimerHost", st::desc::kForm3) {}
};

TEST(Timer, StartsWhenItsHandlerIsAttachedAndRepeatsUntilDisabled) {
  TTimerHost host;
  st::TTimer timer(host, kFastTimer);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 40u);
  EXPECT_FALSE(timer.Running());

  int ticks = 0;
  st::TObject* sender = nullptr;
  timer.SetOnTimer([&](st::TObject* s) {
    ++ticks;
    sender = s;
  });
  EXPECT_TRUE(timer.Running());
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }, 3000ms)) << "ticks: " << ticks;
  EXPECT_EQ(sender, &timer);

  timer.SetEnabled(false);
  // Read after the stop, so earlier ticks do not matter. A 40 ms timer still running would add
  // about seven in the 300 ms that follow.
  const int stoppedAt = ticks;
  Pump(300ms);
  EXPECT_EQ(ticks, stoppedAt) << "a disabled timer ticked";

  timer.SetEnabled(true);
  EXPECT_TRUE(WaitUntil([&] { return ticks >= stoppedAt + 2; }, 3000ms)) << "it did not restart";
}

// The timer runs exactly when it has an interval, is enabled and has a handler.
TEST(Timer, RunsOnlyWithAnIntervalWhileEnabled) {
  const struct {
    unsigned interval;
    bool enabled;
    bool ticks;
  } cases[] = {{40, true, true}, {0, true, false}, {40, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << " " << c.enabled);
    TTimerHost host;
    st::TTimer timer(host, kFastTimer);
    // Both settings are made before the handler is attached, so attaching it decides whether the
    // timer starts. In 250 ms the first row has time for about six ticks.
    timer.SetInterval(c.interval);
    timer.SetEnabled(c.enabled);
    int ticks = 0;
    timer.SetOnTimer([&](st::TObject*) { ++ticks; });
    EXPECT_EQ(timer.Running(), c.ticks);
    Pump(250ms);
    EXPECT_EQ(ticks > 0, c.ticks) << ticks;
  }
}

TEST(Timer, ANewIntervalTakesEffectAtOnce) {
  TTimerHost host;
  st::TTimer timer(host, kFastTimer);
  timer.SetInterval(60000);
  int ticks = 0;
  timer.SetOnTimer([&](st::TObject*) { ++ticks; });
  Pump(200ms);
  EXPECT_EQ(ticks, 0);
  // The change comes in the middle of a 60 s period. If it waited for that period to end, the next
  // tick would be far past the 3 s limit.
  timer.SetInterval(30);
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }, 3000ms));
}

TEST(Timer, AHandlersExceptionReachesTheCentralHandlerAndTheTimerKeepsRunning) {
  TTimerHost host;
  st::TTimer timer(host, kFastTimer);
  int ticks = 0;
  testing_support::MessageBoxWatcher watcher;
  timer.SetOnTimer([&](st::TObject*) {
    // Only the first tick throws, so a count of four proves three ticks after the failure, and
    // exactly one box is expected.
    if (++ticks == 1) throw st::Exception(L"tick failed");
  });
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 4; }, 5000ms)) << "ticks: " << ticks;
  timer.SetEnabled(false);
  Pump(200ms);
  const auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"Tarvelo屏幕色彩亮度调节器");
  EXPECT_EQ(seen[0].text, L"tick failed");
}

TEST(Timer, WithoutASystemTimerLeftAttachingTheHandlerRaises) {
  // Lives to the end of the test, so each start below meets the fault, whether from the
  // constructor, SetOnTimer or the form.
  FaultGuard fault(st::FaultPoint::TimerStart);
  TTimerHost host;
  const auto expectOutOfTimers = [](const std::function<void()>& attach) {
    try {
      attach();
      ADD_FAILURE() << "nothing was raised";
    } catch (const st::EOutOfResources& e) {
      EXPECT_EQ(e.Message(), L"Not enough timers available");
    }
  };
  expectOutOfTimers([&] { st::TTimer timer(host, kFastTimer, [](st::TObject*) {}); });
  st::TTimer timer(host, kFastTimer);  // no handler: nothing to start yet
  expectOutOfTimers([&] { timer.SetOnTimer([](st::TObject*) {}); });
  // The overlay's description starts its timers, so reading it fails the same way.
  expectOutOfTimers([] { TForm1 form; });
}

// Two owners' timers never meet, whatever identifier each uses: each ticks on its own
// window, a restart replaces the count, and a stopped one stays quiet.
TEST(WindowTimer, EachTicksOnItsOwnWindowUntilStopped) {
  int first = 0, second = 0;
  st::TWindowTimer a(L"First", [&] { ++first; });
  st::TWindowTimer b(L"Second", [&] { ++second; });
  EXPECT_FALSE(a.Running());
  ASSERT_TRUE(a.Start(30));
  ASSERT_TRUE(b.Start(30));
  EXPECT_TRUE(a.Running());
  ASSERT_TRUE(WaitUntil([&] { return first >= 2 && second >= 2; }, 3s))
      << first << " / " << second;
  b.Stop();
  EXPECT_FALSE(b.Running());
  const int stoppedAt = second;
  const int firstBefore = first;
  ASSERT_TRUE(WaitUntil([&] { return first >= firstBefore + 3; }, 3s));
  EXPECT_EQ(second, stoppedAt) << "a stopped timer ticked";
  // Message-only windows are found only under HWND_MESSAGE. The second is still there although b
  // was stopped: Stop ends the ticks, not the window.
  const HWND firstWindow = FindWindowExW(HWND_MESSAGE, nullptr, L"STTimerWindow", L"First");
  const HWND secondWindow = FindWindowExW(HWND_MESSAGE, nullptr, L"STTimerWindow", L"Second");
  EXPECT_NE(firstWindow, nullptr);
  EXPECT_NE(secondWindow, nullptr);
  EXPECT_NE(firstWindow, secondWindow);
}

}  // namespace
