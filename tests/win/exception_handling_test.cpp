/*
 * Checks what becomes of exceptions thrown inside a form's message handler and creation handler,
 * and how failed COM results turn into exceptions. A form that fails on request throws, the
 * application reports the message in a box, and a watcher records and answers that box so that the
 * test can go on. The watcher therefore has to exist before the failing code runs.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "application.h"
#include "exceptions.h"
#include "form.h"
#include "forms.h"
#include "message_box_watcher.h"

namespace {

constexpr UINT kThrowMessage = WM_APP + 1;
constexpr UINT kCountMessage = WM_APP + 2;

// A form whose handlers fail on request.
class TFailingForm : public st::TForm {
 public:
  // Creation runs this handler, so the failure flag must be set before AfterConstruction. The step
  // count stays at 1 when it throws and reaches 2 otherwise.
  TFailingForm() : TForm(L"TFailingForm", st::desc::kForm3) {
    OnCreate = [this](st::TObject*) {
      stepsRun = 1;
      if (failInCreate) throw st::Exception(L"creation failed");
      stepsRun = 2;
    };
  }
  bool failInCreate = false;
  int stepsRun = 0;
  int counted = 0;

 protected:
  // True means the message is answered with the given result; false leaves it to the form's usual
  // handling.
  bool MessageHandler(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    if (msg == kThrowMessage) throw st::Exception(L"handler failed");
    if (msg == kCountMessage) {
      ++counted;
      result = 0;
      return true;
    }
    return false;
  }
};

TEST(CentralHandler, ReportsAnExceptionFromAHandlerAndTheLoopGoesOn) {
  TFailingForm form;
  form.AfterConstruction();
  testing_support::MessageBoxWatcher watcher;

  // Both are posted, not sent, so they pass through the message loop in this order; a count of 1
  // proves that the loop outlived the throw.
  PostMessageW(form.Handle(), kThrowMessage, 0, 0);
  PostMessageW(form.Handle(), kCountMessage, 0, 0);
  const DWORD end = GetTickCount() + 5000;
  while (form.counted == 0 && GetTickCount() < end) {
    st::Application->ProcessMessages();
    Sleep(10);
  }

  EXPECT_EQ(form.counted, 1) << "the loop stopped after the exception";
  const auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"Tarvelo屏幕色彩亮度调节器");
  EXPECT_EQ(seen[0].text, L"handler failed");
}

TEST(CentralHandler, AnExceptionInOnCreateSkipsTheRestAndCreationGoesOn) {
  TFailingForm form;
  form.failInCreate = true;
  {
    testing_support::MessageBoxWatcher watcher;
    form.AfterConstruction();  // returns once the box has been answered
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"creation failed");
  }
  EXPECT_EQ(form.stepsRun, 1);
  EXPECT_NE(form.Handle(), nullptr);  // the form is usable
}

// A COM code reads as the system's text, or as the code itself where there is none.
TEST(HrCheck, RaisesAFailureWithItsCodeAndReadableText) {
  const struct {
    HRESULT hr;
    bool systemHasText;
    const wchar_t* fallback;
  } cases[] = {{E_OUTOFMEMORY, true, nullptr},
               {static_cast<HRESULT>(0x8004FFF1), false, L"OLE error 8004FFF1"}};
  for (const auto& c : cases) {
    try {
      st::HrCheck(c.hr);
      // This is reached only if nothing was thrown; it records the failure and lets the next case
      // run.
      ADD_FAILURE() << "no exception for " << std::hex << c.hr;
    } catch (const st::EOleError& e) {
      EXPECT_EQ(e.Result(), c.hr);
      if (c.systemHasText) {
        EXPECT_EQ(e.Message(), st::SystemErrorMessage(static_cast<DWORD>(c.hr)));
        EXPECT_EQ(e.Message().find(L"OLE error"), std::wstring::npos);
      } else {
        EXPECT_EQ(e.Message(), c.fallback);
      }
    }
  }
  // S_FALSE is a success code other than S_OK and must come back unchanged, since callers may tell
  // the two apart.
  EXPECT_EQ(st::HrCheck(S_FALSE), S_FALSE);
}

}  // namespace
