#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "form1_fixture.h"
#include "Unit3.h"
#include "application.h"
#include "geometry.h"
#include "graphics.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::WaitUntil;

// The two forms as the program creates them, overlay first; the tests shorten the
// timers that the overlay's description started.
class MediaScheduleTest : public Form1Test {
 protected:
  void SetUp() override {
    CreateForm1();
    media_ = std::make_unique<TForm3>();
    Form3 = media_.get();
    media_->AfterConstruction();
  }
  void TearDown() override {
    media_.reset();
    Form3 = nullptr;
    DestroyForm1();
  }

  // Watches for showings for a while, looking often; each one is closed again, as a user
  // would.
  int CountShowingsClosingEach(DWORD ms) {
    int showings = 0;
    WaitUntil(
        [&] {
          if (media_->Visible()) {
            ++showings;
            SendMessageW(media_->Handle(), WM_CLOSE, 0, 0);
          }
          return false;
        },
        std::chrono::milliseconds(ms), 5ms);
    return showings;
  }

  RECT CornerRect() const {
    const st::Point origin =
        st::MediaWindowOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              media_->Width(), media_->Height());
    return {origin.x, origin.y, origin.x + media_->Width(), origin.y + media_->Height()};
  }
  bool InTheCorner() const {
    RECT r;
    GetWindowRect(media_->WindowHandle(), &r);
    const RECT corner = CornerRect();
    return EqualRect(&r, &corner) != FALSE;
  }

  std::unique_ptr<TForm3> media_;
};

// Reading the overlay's description starts its timers: they run before FormCreate.
TEST(Form1Timers, RunFromTheReadingOfTheDescriptionOn) {
  TForm1 form;  // FormCreate has not run
  const struct {
    const st::TTimer& timer;
    unsigned interval;
  } cases[] = {{form.Timer1, 30000}, {form.Timer2, 30010}, {form.Timer3, 14400000}};
  for (const auto& c : cases) {
    EXPECT_TRUE(c.timer.Running()) << c.timer.Name();
    EXPECT_TRUE(c.timer.Enabled()) << c.timer.Name();
    EXPECT_EQ(c.timer.Interval(), c.interval) << c.timer.Name();
  }
  EXPECT_FALSE(form.HandleAllocated()) << "the timers need no window of the form";
}

TEST_F(MediaScheduleTest, TheMediaWindowIsMadeHiddenAtStart) {
  EXPECT_TRUE(media_->HandleAllocated());
  EXPECT_FALSE(media_->Visible());
  EXPECT_EQ(GetWindow(media_->Handle(), GW_OWNER), st::Application->Handle());
}

// Timer1's first tick shows the window and stops Timer1 for good, whichever of the two
// first ticks is handled first; Timer2 stops after its first tick.
TEST_F(MediaScheduleTest, TheFirstShowingHappensExactlyOnce) {
  const struct {
    unsigned timer1, timer2;
  } cases[] = {{200, 210},   // the program's 10 ms lead
               {200, 320},   // a wide one
               {200, 190},   // Timer2's tick handled first, as on a busy system
               {200, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer1 << "/" << c.timer2);
    form_->Timer1.SetEnabled(true);
    form_->Timer2.SetEnabled(true);
    form_->Timer1.SetInterval(c.timer1);
    form_->Timer2.SetInterval(c.timer2);
    EXPECT_EQ(CountShowingsClosingEach(6 * c.timer1 + 300), 1);
    EXPECT_FALSE(form_->Timer1.Enabled());
    EXPECT_FALSE(form_->Timer2.Running()) << "Timer2 went on waking the program";
  }
}

TEST_F(MediaScheduleTest, Timer3KeepsShowingTheWindowHoweverOftenItIsClosed) {
  form_->Timer3.SetInterval(150);
  EXPECT_GE(CountShowingsClosingEach(1200), 4);
}

TEST_F(MediaScheduleTest, EachShowingPlacesTheOuterRectangleAtTheScreensLowerRight) {
  const HWND wnd = media_->Handle();
  form_->Timer1.SetInterval(100);
  ASSERT_TRUE(WaitUntil([&] { return media_->Visible(); }, 3000ms));
  RECT r;
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN) - 15);
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN) - 30);
  EXPECT_EQ(media_->Left(), r.left);
  EXPECT_EQ(media_->Top(), r.top);
  if (GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 768 &&
      r.right - r.left == 350 && r.bottom - r.top == 293) {
    EXPECT_EQ(r.left, 659);
    EXPECT_EQ(r.top, 445);
  }
  RECT client;
  GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, media_->Scale(342));
  EXPECT_EQ(client.bottom, media_->Scale(266));
}

// A user moved the window away and another window covers it: the next tick brings it
// back to the corner and to the front.
TEST_F(MediaScheduleTest, ATickWhileVisibleMovesItBackAndBringsItToTheFront) {
  const HWND wnd = media_->Handle();
  media_->Show();
  media_->SetBounds(40, 50, media_->Width(), media_->Height());
  const HWND other = CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     20, 30, 600, 500, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  WaitUntil([&] { return GetForegroundWindow() == other; }, 2000ms);
  ASSERT_FALSE(InTheCorner());
  ASSERT_EQ(GetForegroundWindow(), other);

  form_->Timer3.SetInterval(100);
  EXPECT_TRUE(WaitUntil([&] { return InTheCorner(); }, 3000ms));
  form_->Timer3.SetEnabled(false);
  EXPECT_TRUE(media_->Visible());
  EXPECT_EQ(GetForegroundWindow(), wnd);
  // Above the other window in the z-order.
  bool otherFound = false;
  for (HWND w = GetWindow(wnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    otherFound = otherFound || w == other;
  }
  EXPECT_TRUE(otherFound) << "the other window is still above the media window";
  DestroyWindow(other);
}

}  // namespace
