#include "timer.h"

#include <string>

#include "exceptions.h"
#include "fault_injection.h"

namespace st {
namespace {

constexpr wchar_t kTimerWindowClass[] = L"STTimerWindow";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TimerWindow::TimerWindow(TTimer& timer) : timer_(timer) {
  RegisterWindowClass(kTimerWindowClass);
  // Message-only: it needs no place among the top-level windows, only WM_TIMER. It
  // bears the component's name, so that the timer can be told apart from outside.
  const std::wstring name(timer.Name().begin(), timer.Name().end());
  CreateAttachedWindow(0, kTimerWindowClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

LRESULT TTimer::TimerWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kTimerId) {
    timer_.Tick();
    return 0;
  }
  return DefaultProc(msg, wParam, lParam);
}

TTimer::TTimer(TForm& owner, const desc::Component& d, TNotifyEvent onTimer)
    : TComponent(owner, d), interval_(d.interval), window_(*this) {
  if (onTimer) SetOnTimer(std::move(onTimer));
}

TTimer::~TTimer() {
  if (running_) KillTimer(window_.WindowHandle(), kTimerId);
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  const HWND wnd = window_.WindowHandle();
  if (running_) {
    KillTimer(wnd, kTimerId);
    running_ = false;
  }
  if (interval_ == 0 || !enabled_ || !onTimer_) return;
  if (FaultInjected(FaultPoint::TimerStart) || !SetTimer(wnd, kTimerId, interval_, nullptr)) {
    throw EOutOfResources(L"Not enough timers available");
  }
  running_ = true;
}

void TTimer::Tick() {
  // A copy: the handler may replace itself.
  if (const TNotifyEvent handler = onTimer_) handler(this);
}

}  // namespace st
