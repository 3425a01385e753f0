#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app_bar.h"
#include "form1_fixture.h"
#include "running_windows.h"

namespace {

struct Question {
  DWORD message;
  UINT edge;
  RECT rc;
};
std::vector<Question> questions;
// The edge on which the stand-in's bar hides; -1 for none.
int hidingEdge = -1;

UINT_PTR WINAPI AppBarStandIn(DWORD message, APPBARDATA* data) {
  questions.push_back({message, data->uEdge, data->rc});
  // Any window stands for the bar: the answer is only whether there is one.
  return static_cast<int>(data->uEdge) == hidingEdge ? reinterpret_cast<UINT_PTR>(GetDesktopWindow())
                                                     : 0;
}

constexpr DWORD kGetAutoHideBarEx = 11;  // ABM_GETAUTOHIDEBAREX
constexpr st::WindowsVersion kSeven{6, 1, 7601}, kTen{10, 0, 19045};

class AutoHideTaskbarTest : public Form1Test {
 protected:
  void SetUp() override {
    questions.clear();
    hidingEdge = -1;
    previous_ = st::ReplaceAppBarFunction(&AppBarStandIn);
  }
  void TearDown() override {
    DestroyForm1();
    st::ReplaceAppBarFunction(previous_);
    st::ReplaceRunningWindows(nullptr);
  }
  static RECT Screen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  static RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  st::AppBarMessageFn previous_ = nullptr;
};

// The overlay leaves the pixel row or column of an edge where the taskbar hides, so
// that the system takes it for no full-screen window and lets the taskbar appear; with
// no bar hiding it keeps the exact rule, down to the work area's bottom. The label stays
// 2 px inside the work area's lower right corner on the screen, wherever the window moved.
TEST_F(AutoHideTaskbarTest, TheOverlayLeavesAPixelOnlyWhereABarHides) {
  const RECT screen = Screen(), work = WorkArea();
  const struct {
    const char* what;
    int edge;
    RECT expected;
  } cases[] = {
      {"none", -1, {0, 0, screen.right, work.bottom}},
      {"bottom", ABE_BOTTOM,
       {0, 0, screen.right, work.bottom == screen.bottom ? work.bottom - 1 : work.bottom}},
      {"top", ABE_TOP, {0, 1, screen.right, work.bottom}},
      {"left", ABE_LEFT, {1, 0, screen.right, work.bottom}},
      {"right", ABE_RIGHT, {0, 0, screen.right - 1, work.bottom}},
  };
  for (const st::WindowsVersion& running : {kSeven, kTen}) {
    st::ReplaceRunningWindows(&running);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + st::VersionText(running));
      hidingEdge = c.edge;
      questions.clear();
      TForm1& form = CreateForm1();
      RECT bounds{};
      GetWindowRect(form.Handle(), &bounds);
      EXPECT_TRUE(EqualRect(&bounds, &c.expected))
          << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
      POINT labelLowerRight{form.lblHotKey.Left() + form.lblHotKey.Width(),
                            form.lblHotKey.Top() + form.lblHotKey.Height()};
      ASSERT_TRUE(ClientToScreen(form.Handle(), &labelLowerRight));
      EXPECT_EQ(labelLowerRight.x, work.right - 2);
      EXPECT_EQ(labelLowerRight.y, work.bottom - 2);
      // Windows 7 knows the primary monitor's bar only; from 8 on each monitor is named.
      ASSERT_FALSE(questions.empty());
      for (const Question& q : questions) {
        EXPECT_EQ(q.message, running == kSeven ? static_cast<DWORD>(ABM_GETAUTOHIDEBAR)
                                               : kGetAutoHideBarEx);
        if (q.message == kGetAutoHideBarEx) {
          EXPECT_TRUE(EqualRect(&q.rc, &screen));
        }
      }
      DestroyForm1();
    }
  }
}

// A monitor other than the primary has no taskbar of its own on Windows 7: it is not asked.
TEST_F(AutoHideTaskbarTest, OtherMonitorsAreAskedFromWindows8On) {
  const RECT second{1024, 0, 1824, 600};
  hidingEdge = ABE_BOTTOM;
  st::ReplaceRunningWindows(&kSeven);
  EXPECT_EQ(st::AutoHideEdgesOf(second, false), st::AutoHideEdges{});
  EXPECT_TRUE(questions.empty());
  st::ReplaceRunningWindows(&kTen);
  EXPECT_EQ(st::AutoHideEdgesOf(second, false), st::AutoHideEdges{.bottom = true});
  ASSERT_EQ(questions.size(), 4u);
  for (const Question& q : questions) EXPECT_TRUE(EqualRect(&q.rc, &second));
}

}  // namespace
