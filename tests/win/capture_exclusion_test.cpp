#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <vector>

#include "MonitorOverlay.h"
#include "form1_fixture.h"
#include "display_affinity.h"
#include "application.h"
#include "message_box_watcher.h"
#include "running_windows.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::WaitUntil;

// The settings section: the title in GB2312.
constexpr char kSection[] =
    "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n";

struct AffinityCall {
  HWND wnd;
  DWORD affinity;
};
std::vector<AffinityCall> calls;
BOOL standInResult = TRUE;

struct AttributeCall {
  HWND wnd;
  DWORD attribute;
  BOOL value;
};
std::vector<AttributeCall> attributeCalls;

HRESULT WINAPI RecordingAttributeStandIn(HWND wnd, DWORD attribute, LPCVOID value, DWORD size) {
  attributeCalls.push_back(
      {wnd, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1});
  return E_NOTIMPL;  // as Wine, and Windows without desktop composition
}

// The first Windows that honours the request, and the last that takes it for another.
constexpr st::WindowsVersion kVersion2004{10, 0, 19041}, kVersion1909{10, 0, 18363};

BOOL WINAPI RecordingStandIn(HWND wnd, DWORD affinity) {
  calls.push_back({wnd, affinity});
  if (!standInResult) SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // what Wine answers
  return standInResult;
}

// The overlay asks through the toolkit's replaceable function, here a stand-in.
class CaptureExclusionTest : public Form1Test {
 protected:
  void SetUp() override {
    DeleteFileW(ini_.c_str());
    calls.clear();
    attributeCalls.clear();
    standInResult = TRUE;
    previous_ = st::ReplaceDisplayAffinityFunction(&RecordingStandIn);
    previousAttribute_ = st::ReplaceWindowAttributeFunction(&RecordingAttributeStandIn);
    st::ReplaceRunningWindows(&kVersion2004);
  }
  void TearDown() override {
    DestroyForm1();
    st::ReplaceRunningWindows(nullptr);
    st::ReplaceWindowAttributeFunction(previousAttribute_);
    st::ReplaceDisplayAffinityFunction(previous_);
    DeleteFileW(ini_.c_str());
  }
  void WriteKey(const char* line) {
    const std::string bytes = std::string(kSection).append(line).append("\r\n");
    std::ofstream(ini_.c_str(), std::ios::binary).write(bytes.data(), bytes.size());
  }
  TForm1& Create() { return CreateForm1(); }

  const std::wstring ini_ = IniPathOfThisProgram();
  st::SetWindowDisplayAffinityFn previous_ = nullptr;
  st::DwmSetWindowAttributeFn previousAttribute_ = nullptr;
};

// Before Windows 10 version 2004 the request would black the tint out in every capture:
// there no overlay asks, whatever the file says, and the tint stays in captures.
TEST_F(CaptureExclusionTest, OnlyAWindowsThatHonoursTheRequestIsAsked) {
  const struct {
    st::WindowsVersion running;
    bool asks;
  } cases[] = {{{6, 1, 7601}, false},    {{6, 3, 9600}, false}, {{10, 0, 17763}, false},
               {kVersion1909, false},    {kVersion2004, true},  {{10, 0, 22631}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(st::VersionText(c.running));
    st::ReplaceRunningWindows(&c.running);
    calls.clear();
    TForm1& form = Create();
    TMonitorOverlay other(true);
    other.Handle();
    EXPECT_EQ(calls.size(), c.asks ? 2u : 0u);
    EXPECT_NE(form.Handle(), nullptr);
    form_.reset();
  }
}

// Every overlay stays through Aero Peek on every Windows, whether or not it is left out
// of captures; a system that refuses changes nothing.
TEST_F(CaptureExclusionTest, EveryOverlayIsExcludedFromPeek) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "HideFromCapture on" : "HideFromCapture=0");
    DeleteFileW(ini_.c_str());
    if (!hide) WriteKey("HideFromCapture=0");
    attributeCalls.clear();
    TForm1& form = Create();
    TMonitorOverlay other(hide);
    const HWND wnds[] = {form.Handle(), other.Handle()};
    ASSERT_EQ(attributeCalls.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(attributeCalls[i].wnd, wnds[i]);
      EXPECT_EQ(attributeCalls[i].attribute, 12u);  // DWMWA_EXCLUDED_FROM_PEEK
      EXPECT_EQ(attributeCalls[i].value, TRUE);
    }
    EXPECT_TRUE(IsWindow(form.Handle()));
    form_.reset();
  }
}

TEST_F(CaptureExclusionTest, TheOverlayAsksOnceUnlessTheFileSaysZero) {
  const struct {
    const char* line;  // null: no file
    bool asks;
  } cases[] = {{nullptr, true},           {"HideFromCapture=1", true},
               {"HideFromCapture=", true}, {"HideFromCapture=nope", true},
               {"HideFromCapture=0", false}, {"HideFromCapture=0x0", false},
               {"HideFromCapture=$0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "no file");
    DeleteFileW(ini_.c_str());
    if (c.line) WriteKey(c.line);
    calls.clear();
    TForm1& form = Create();
    const HWND wnd = form.Handle();
    if (c.asks) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].wnd, wnd);
      EXPECT_EQ(calls[0].affinity, 0x11u);  // WDA_EXCLUDEFROMCAPTURE, never WDA_MONITOR
    } else {
      EXPECT_TRUE(calls.empty());
    }
    form_.reset();
    // The key is read, never written.
    if (!c.line) {
      EXPECT_EQ(GetFileAttributesW(ini_.c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
}

// The other monitors' overlays ask as the main one does, and only when it does.
TEST_F(CaptureExclusionTest, EachOtherMonitorsOverlayAsksToo) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "asked" : "HideFromCapture=0");
    calls.clear();
    TMonitorOverlay other(hide);
    const HWND wnd = other.Handle();
    if (hide) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].wnd, wnd);
      EXPECT_EQ(calls[0].affinity, 0x11u);
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

// Where the system refuses, nothing else changes and nothing is reported.
TEST_F(CaptureExclusionTest, ARefusalChangesNothing) {
  testing_support::MessageBoxWatcher boxes;
  struct Seen {
    LONG_PTR exStyle;
    BYTE alpha;
    DWORD flags;
    RECT bounds;
  };
  auto look = [&](bool accepted) {
    standInResult = accepted;
    calls.clear();
    TForm1& form = Create();
    Seen s{GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE), 0, 0, {}};
    EXPECT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &s.alpha, &s.flags));
    GetWindowRect(form.Handle(), &s.bounds);
    EXPECT_EQ(calls.size(), 1u);
    form_.reset();
    return s;
  };
  const Seen accepted = look(true);
  const Seen refused = look(false);
  EXPECT_EQ(refused.exStyle, accepted.exStyle);
  EXPECT_EQ(refused.alpha, accepted.alpha);
  EXPECT_EQ(refused.flags, accepted.flags);
  EXPECT_TRUE(EqualRect(&refused.bounds, &accepted.bounds));
  // A report is shown at once or queued; once a mark queued after it has run, any box
  // has been shown and seen, since the watcher presses it away only after recording it.
  bool marked = false;
  st::Application->Queue([&] { marked = true; });
  ASSERT_TRUE(WaitUntil([&] { return marked; }, 5000ms));
  EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
