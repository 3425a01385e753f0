#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "application.h"
#include "barrier.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "fault_guard.h"
#include "forms.h"
#include "wait.h"
#include "window_search.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using desktop::WaitUntil;

constexpr UINT kFailMessage = WM_APP + 1;
constexpr UINT kNestMessage = WM_APP + 2;

const wchar_t* const kFailures[] = {L"first failure", L"second failure"};

// A form whose handler fails with one of the texts above, and notes where it runs.
class TFailingForm : public st::TForm {
 public:
  TFailingForm() : TForm(L"TLoopTestForm", st::desc::kForm3) {}
  bool inHandler = false;
  std::vector<int> handlersSeen;  // RunningHandlers() inside each handler
  TFailingForm* inner = nullptr;

 protected:
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) override {
    handlersSeen.push_back(st::RunningHandlers());
    if (msg == kFailMessage) {
      struct Mark {
        bool& flag;
        ~Mark() { flag = false; }
      } mark{inHandler = true};
      throw st::Exception(kFailures[wParam]);
    }
    if (msg == kNestMessage && inner) {
      result = SendMessageW(inner->Handle(), kNestMessage, 0, 0);
      return true;
    }
    return false;
  }
};

// Looks at the reports from inside their own loop, through a thread timer, and reads
// and closes each one once.
struct ReportObserver {
  std::set<HWND> handled;
  std::vector<std::wstring> texts;
  int mostAtOnce = 0;
  bool shownInsideTheHandler = false;
  const TFailingForm* form = nullptr;
};
ReportObserver* g_observer = nullptr;

void CALLBACK ObserveReports(HWND, UINT, UINT_PTR, DWORD) {
  ReportObserver& o = *g_observer;
  std::vector<HWND> boxes = desktop::WindowsOfThread(GetCurrentThreadId());
  std::erase_if(boxes,
                [](HWND w) { return desktop::ClassName(w) != L"#32770" || !IsWindowVisible(w); });
  o.mostAtOnce = std::max(o.mostAtOnce, static_cast<int>(boxes.size()));
  if (!boxes.empty() && o.form->inHandler) o.shownInsideTheHandler = true;
  for (HWND box : boxes) {
    if (!o.handled.insert(box).second) continue;
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    o.texts.emplace_back(text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

// A handler failing again and again, twice with another failure in between: each
// failure is shown once, one box at a time, after the failing handler has returned.
TEST(Reports, ShowOneAtATimeOnceTheHandlerHasReturnedAndEachFailureOnce) {
  ASSERT_FALSE(st::Application->OnException) << "the real report path is under test";
  TFailingForm form;
  ReportObserver observer;
  observer.form = &form;
  g_observer = &observer;
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, &ObserveReports);

  for (WPARAM which : {0, 0, 1, 0, 0, 1}) PostMessageW(form.Handle(), kFailMessage, which, 0);
  WaitUntil([&] { return observer.texts.size() >= 2; }, 5000ms);
  Pump(500ms);
  KillTimer(nullptr, timer);
  g_observer = nullptr;

  EXPECT_EQ(observer.texts, (std::vector<std::wstring>{kFailures[0], kFailures[1]}));
  EXPECT_EQ(observer.mostAtOnce, 1);
  EXPECT_FALSE(observer.shownInsideTheHandler);
}

struct Enumeration {
  bool fail;
  int visits = 0;
};

BOOL CALLBACK VisitFailing(HWND, LPARAM lp) noexcept {
  auto& e = *reinterpret_cast<Enumeration*>(lp);
  return st::Barrier(
      [&] {
        ++e.visits;
        if (e.fail) throw st::Exception(L"enumeration failed");
        return TRUE;
      },
      [] { return FALSE; });
}

// Windows, enumerations and the toolkit's events meet the same barrier: the failure
// is reported once and the caller gets the fallback's answer.
TEST(Barrier, ReportsOnceAnswersWithTheFallbackAndCountsNestedHandlers) {
  std::vector<std::wstring> reports;
  st::Application->OnException = [&](std::exception_ptr e) {
    reports.push_back(st::DescribeException(e));
  };
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "passing");
    reports.clear();
    TFailingForm a, b;  // two windows of this thread at least
    a.Handle();
    b.Handle();
    Enumeration en{fail};
    EnumThreadWindows(GetCurrentThreadId(), &VisitFailing, reinterpret_cast<LPARAM>(&en));
    if (fail) {
      EXPECT_EQ(en.visits, 1) << "the fallback FALSE ends the enumeration";
      EXPECT_EQ(reports, std::vector<std::wstring>{L"enumeration failed"});
    } else {
      EXPECT_GE(en.visits, 2);
      EXPECT_TRUE(reports.empty());
    }
  }

  TFailingForm outer, inner;
  outer.inner = &inner;
  SendMessageW(outer.Handle(), kNestMessage, 0, 0);
  EXPECT_EQ(outer.handlersSeen.back(), 1);
  EXPECT_EQ(inner.handlersSeen.back(), 2) << "the inner handler runs inside the outer one";
  reports.clear();
  EXPECT_EQ(SendMessageW(outer.Handle(), kFailMessage, 1, 0), 0);
  EXPECT_EQ(reports, std::vector<std::wstring>{kFailures[1]});
  EXPECT_EQ(st::RunningHandlers(), 0);
  st::Application->OnException = nullptr;
}

// A message queue that cannot be read ends the loop with one report; it does not spin.
TEST(MessageLoop, AQueueThatCannotBeReadEndsTheLoopWithOneReport) {
  st::TApplication* const shared = st::Application;
  {
    st::TApplication app;
    std::vector<std::wstring> reports;
    app.OnException = [&](std::exception_ptr e) { reports.push_back(st::DescribeException(e)); };
    testing_support::FaultGuard fault(st::FaultPoint::MessageQueue);
    for (int turn = 0; turn < 3 && !app.Terminated(); ++turn) app.HandleMessage();
    EXPECT_TRUE(app.Terminated());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], st::SystemErrorMessage(ERROR_INVALID_PARAMETER));
  }
  st::Application = shared;
  st::SetErrorSink(shared);
}

// A menu of this thread that the toolkit did not open, such as a window's system menu.
bool* g_inMenuSeen = nullptr;

void CALLBACK LookInsideUntrackedMenu(HWND, UINT, UINT_PTR id, DWORD) {
  if (!FindWindowW(L"#32768", nullptr)) return;
  KillTimer(nullptr, id);
  *g_inMenuSeen = st::Application->InMenu();
  EndMenu();
}

TEST(Queue, SeesAMenuThatTheToolkitDidNotOpen) {
  TFailingForm form;
  const HWND owner = form.Handle();
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"item");
  bool seen = false;
  g_inMenuSeen = &seen;
  SetTimer(nullptr, 0, 30, &LookInsideUntrackedMenu);
  SetForegroundWindow(owner);
  TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, 100, owner, nullptr);
  DestroyMenu(menu);
  g_inMenuSeen = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(st::Application->InMenu());
}

}  // namespace
