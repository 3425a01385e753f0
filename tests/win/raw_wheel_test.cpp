/*
 * Turns a real, injected wheel over real windows to check the raw-input watcher, first alone and
 * then inside a tray icon. Each host form hands its messages to the object under test and counts
 * the notches that come back, while the system's list of registered devices shows whether a watch
 * is on. Tests that inject input need this order: a window in the foreground, the pointer in
 * place, then the watch. Injected input arrives later, so counts are awaited with a time limit.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <vector>

#include "form.h"
#include "forms.h"
#include "raw_wheel.h"
#include "tray_icon.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using desktop::WaitUntil;

constexpr UINT kCallback = WM_APP + 9;

// The process's registrations for raw input, as the system holds them.
std::vector<RAWINPUTDEVICE> Registered() {
  UINT count = 0;
  GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
  std::vector<RAWINPUTDEVICE> devices(count);
  if (count == 0) return devices;
  const UINT got = GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE));
  // An error comes back as the largest UINT, which must not reach resize as a length, so it gives
  // an empty list.
  devices.resize(got == static_cast<UINT>(-1) ? 0 : got);
  return devices;
}

bool MouseSunkTo(HWND wnd) {
  const std::vector<RAWINPUTDEVICE> devices = Registered();
  // Usage 2 on page 1 is the HID mouse. RIDEV_INPUTSINK matters because another window is in the
  // foreground when the wheel turns. A second registration of any kind fails the check too.
  return devices.size() == 1 && devices[0].usUsagePage == 1 && devices[0].usUsage == 2 &&
         (devices[0].dwFlags & RIDEV_INPUTSINK) && devices[0].hwndTarget == wnd;
}

// A plain window of the test's own, shown without taking the foreground.
class Patch {
 public:
  explicit Patch(RECT r, DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = L"RawWheelTestPatch";
    // From the second Patch on, the class already exists and this call fails; CreateWindowExW then
    // uses the class that is there.
    RegisterClassW(&wc);
    wnd_ =
        CreateWindowExW(exStyle, wc.lpszClassName, L"", WS_POPUP, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(wnd_, SW_SHOWNOACTIVATE);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    WaitUntil([&] { return WindowFromPoint(centre) == wnd_; }, 2s);
  }
  ~Patch() { DestroyWindow(wnd_); }
  Patch(const Patch&) = delete;
  Patch& operator=(const Patch&) = delete;
  HWND Handle() const noexcept { return wnd_; }

 private:
  HWND wnd_ = nullptr;
};

// A window of the test's own in the foreground, away from where the pointer goes: Wine
// makes raw input of injected mouse input only while some window is in the foreground.
class FrontWindow {
 public:
  // No WS_EX_NOACTIVATE here, as this window has to become the foreground one. Windows may refuse
  // the request, so tests assert InFront() before they inject input.
  FrontWindow() : patch_({600, 500, 700, 600}, WS_EX_TOOLWINDOW) {
    SetForegroundWindow(patch_.Handle());
    WaitUntil([&] { return GetForegroundWindow() == patch_.Handle(); }, 2s);
  }
  bool InFront() const { return GetForegroundWindow() == patch_.Handle(); }

 private:
  Patch patch_;
};

// Puts the pointer there for this process and for X, whose place Wine reads once its
// own record is 100 ms old.
bool PointerAt(POINT p) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The detour by one pixel makes the second call a real move even when the pointer is already
    // at p.
    SetCursorPos(p.x + 1, p.y);
    SetCursorPos(p.x, p.y);
    Pump(150ms);
    POINT now{};
    if (GetCursorPos(&now) && now.x == p.x && now.y == p.y) return true;
  }
  return false;
}

void TurnWheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  // mouseData is unsigned, so a negative turn travels in two's complement: -120 goes out as
  // 0xFFFFFF88.
  in.mi.mouseData = static_cast<DWORD>(delta);
  SendInput(1, &in, sizeof in);
}

// A window of the test's own whose WM_INPUT goes to a TRawWheel, and on to DefWindowProc.
class WheelHost : public st::TForm {
 public:
  WheelHost() : TForm(L"RawWheelTestHost", st::desc::kForm1) { AfterConstruction(); }
  ~WheelHost() override { BeforeDestruction(); }

  st::TRawWheel wheel;
  int notches = 0;
  int inputs = 0;

 protected:
  bool MessageHandler(UINT msg, WPARAM, LPARAM lParam, LRESULT&) override {
    if (msg == WM_INPUT) {
      ++inputs;
      notches += wheel.Read(lParam);
    }
    return false;
  }
};

TEST(RawWheel, HoldsTheMouseForItsWindowFromWatchUntilStopOrItsEnd) {
  WheelHost host;
  const RECT area{0, 0, 10, 10};
  EXPECT_TRUE(Registered().empty());
  {
    // A watcher apart from the host's, so that it can end while its window lives on.
    st::TRawWheel wheel;
    EXPECT_FALSE(wheel.Watching());
    ASSERT_TRUE(wheel.Watch(host.Handle(), area));
    EXPECT_TRUE(wheel.Watching());
    EXPECT_TRUE(MouseSunkTo(host.Handle()));
    wheel.Stop();
    EXPECT_FALSE(wheel.Watching());
    EXPECT_TRUE(Registered().empty());
    // Watching again leaves the watch on at the closing brace, so the last check is about the
    // destructor and not about Stop.
    ASSERT_TRUE(wheel.Watch(host.Handle(), area));
    EXPECT_TRUE(MouseSunkTo(host.Handle()));
  }
  EXPECT_TRUE(Registered().empty()) << "given back when it went";
}

TEST(RawWheel, CountsTurnsWithThePointerInsideAndStopsAtTheFirstInputOutside) {
  WheelHost host;
  FrontWindow front;
  ASSERT_TRUE(front.InFront());
  const POINT inside{200, 200}, outside{400, 200};
  const RECT area{190, 190, 210, 210};
  ASSERT_TRUE(PointerAt(inside));
  ASSERT_TRUE(host.wheel.Watch(host.Handle(), area));
  TurnWheel(-WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil([&] { return host.notches == -1; }, 3s)) << host.notches;
  // Two halves of 60 make one notch and the whole turn another: -1 + 1 + 1 = 1. Were the halves
  // dropped, the sum would stay at 0.
  TurnWheel(WHEEL_DELTA / 2);
  TurnWheel(WHEEL_DELTA / 2);
  TurnWheel(WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil([&] { return host.notches == 1; }, 3s)) << host.notches;
  EXPECT_TRUE(host.wheel.Watching());

  ASSERT_TRUE(PointerAt(outside));
  // The watch ends on input read while the pointer is outside the area, so a turn is sent to bring
  // such input.
  TurnWheel(-WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil([&] { return !host.wheel.Watching(); }, 3s));
  EXPECT_TRUE(Registered().empty());
  Pump(300ms);
  EXPECT_EQ(host.notches, 1) << "a turn outside was counted";
  const int inputs = host.inputs;
  // With the device given back, this turn must not even reach the message handler.
  TurnWheel(-WHEEL_DELTA);
  Pump(300ms);
  EXPECT_EQ(host.inputs, inputs) << "input still came once the watch had ended";
}

// A window of the test's own whose messages go to a tray icon with a wheel.
class IconHost : public st::TForm {
 public:
  IconHost() : TForm(L"TrayWheelTestHost", st::desc::kForm1) { AfterConstruction(); }
  ~IconHost() override { BeforeDestruction(); }

  st::TTrayIcon icon{kCallback};
  int notches = 0;
  int inputsPassedOn = 0;

 protected:
  bool MessageHandler(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) override {
    if (icon.HandleMessage(msg, lParam)) {
      result = 0;
      return true;
    }
    // Reached only when the icon reports the message as not handled, so the count shows that
    // WM_INPUT went on to the default handling.
    if (msg == WM_INPUT) ++inputsPassedOn;
    return false;
  }
};

// Where the shell reports the icon's rectangle, the test cannot place the icon under a
// window of its own: the parts below are about a shell without that answer, as Wine's.
bool ShellTellsTheIconsPlace(HWND owner) {
  NOTIFYICONIDENTIFIER icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = owner;
  RECT r{};
  return SUCCEEDED(Shell_NotifyIconGetRect(&icon, &r)) && !IsRectEmpty(&r);
}

TEST(TrayIconWheel, WithoutOnWheelTheMouseIsNeverAskedFor) {
  IconHost host;
  host.icon.Add(host.Handle(), L"tip");
  Patch small({100, 100, 118, 118});
  ASSERT_TRUE(PointerAt({109, 109}));
  // Plays the shell's report of a mouse move over the icon. Being sent, not posted, it is handled
  // in full before the next line looks at the registrations.
  SendMessageW(host.Handle(), kCallback, 0, WM_MOUSEMOVE);
  EXPECT_TRUE(Registered().empty());
}

TEST(TrayIconWheel, AWindowTooSmallForTwoIconsUnderThePointerIsTakenForTheIcon) {
  IconHost host;
  FrontWindow front;
  ASSERT_TRUE(front.InFront());
  host.icon.OnWheel = [&](int n) { host.notches += n; };
  host.icon.Add(host.Handle(), L"tip");
  if (ShellTellsTheIconsPlace(host.Handle())) GTEST_SKIP() << "the shell tells the icon's place";
  const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
  // With 16-pixel icons this is 31 by 31, one pixel short of two icons either way, and the pointer
  // at (116, 116) is inside it.
  Patch small({100, 100, 100 + 2 * iconW - 1, 100 + 2 * iconH - 1});
  ASSERT_TRUE(PointerAt({100 + iconW, 100 + iconH}));
  SendMessageW(host.Handle(), kCallback, 0, WM_MOUSEMOVE);
  EXPECT_TRUE(MouseSunkTo(host.Handle()));

  TurnWheel(-WHEEL_DELTA);
  EXPECT_TRUE(WaitUntil([&] { return host.notches == -1; }, 3s)) << host.notches;
  EXPECT_GE(host.inputsPassedOn, 1) << "WM_INPUT must reach DefWindowProc";

  host.icon.Remove();
  EXPECT_TRUE(Registered().empty()) << "the removed icon still watches the mouse";
}

TEST(TrayIconWheel, AWindowThatCouldShowTwoIconsIsNotTakenForTheIcon) {
  IconHost host;
  FrontWindow front;
  ASSERT_TRUE(front.InFront());
  host.icon.OnWheel = [&](int n) { host.notches += n; };
  host.icon.Add(host.Handle(), L"tip");
  if (ShellTellsTheIconsPlace(host.Handle())) GTEST_SKIP() << "the shell tells the icon's place";
  const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
  // Room for two icons in one direction is enough to rule a window out: with 16-pixel icons the
  // cases are 32 by 16 and 16 by 32, and the pointer at (108, 108) is inside both.
  const struct {
    const char* name;
    RECT r;
  } cases[] = {{"two wide", {100, 100, 100 + 2 * iconW, 100 + iconH}},
               {"two high", {100, 100, 100 + iconW, 100 + 2 * iconH}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Patch wide(c.r);
    ASSERT_TRUE(PointerAt({c.r.left + iconW / 2, c.r.top + iconH / 2}));
    SendMessageW(host.Handle(), kCallback, 0, WM_MOUSEMOVE);
    EXPECT_TRUE(Registered().empty());
    TurnWheel(-WHEEL_DELTA);
    Pump(300ms);
    EXPECT_EQ(host.notches, 0);
  }
}

}  // namespace
