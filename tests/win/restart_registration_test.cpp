// What the overlay asks of Windows for the day an installer closes it, through the
// Restart Manager, to replace files in use. Wine takes the request but cannot say what
// it holds, so a stand-in records it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "form1_fixture.h"
#include "restart_registration.h"

namespace {

struct Request {
  std::wstring commandLine;
  DWORD flags;
};

std::vector<Request> g_requests;
HRESULT g_answer = S_OK;

HRESULT WINAPI RecordRequest(PCWSTR commandLine, DWORD flags) {
  g_requests.push_back({commandLine ? commandLine : L"(null)", flags});
  return g_answer;
}

class RestartRegistrationTest : public Form1Test {
 protected:
  void SetUp() override {
    g_requests.clear();
    g_answer = S_OK;
    previous_ = st::ReplaceRestartRegistrationFunction(&RecordRequest);
  }
  void TearDown() override {
    DestroyForm1();
    st::ReplaceRestartRegistrationFunction(previous_);
  }

  st::RegisterRestartFn previous_ = nullptr;
};

TEST_F(RestartRegistrationTest, TheOverlayAsksOnceToComeBackAfterAnUpdateOnly) {
  CreateForm1();
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].commandLine, L"") << "restarted with arguments of its own";
  // RESTART_NO_CRASH (1) | RESTART_NO_HANG (2) | RESTART_NO_REBOOT (8); without
  // RESTART_NO_PATCH (4), so an update's restart is the one that brings it back.
  EXPECT_EQ(g_requests[0].flags, 11u);
}

TEST_F(RestartRegistrationTest, ARefusedRequestDoesNotStopTheStart) {
  g_answer = E_FAIL;
  TForm1& form = CreateForm1();
  EXPECT_EQ(g_requests.size(), 1u);
  EXPECT_TRUE(form.HandleAllocated());
}

}  // namespace
