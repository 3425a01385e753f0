#include "window_timer.h"

#include <utility>

namespace st {
namespace {

// Found from outside by this class and the timer's name.
constexpr wchar_t kWindowClass[] = L"STTimerWindow";
// The window is this timer's alone: one identifier serves.
constexpr UINT_PTR kTimerId = 1;

}  // namespace

TWindowTimer::Window::Window(TWindowTimer& timer) : timer_(timer) {
  RegisterWindowClass(kWindowClass);
  CreateAttachedWindow(0, kWindowClass, timer.name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

LRESULT TWindowTimer::Window::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kTimerId) {
    if (timer_.onTick_) timer_.onTick_();
    return 0;
  }
  return DefaultProc(msg, wParam, lParam);
}

TWindowTimer::TWindowTimer(std::wstring name, std::function<void()> onTick)
    : name_(std::move(name)), onTick_(std::move(onTick)), window_(*this) {}

TWindowTimer::~TWindowTimer() { Stop(); }

bool TWindowTimer::Start(UINT ms) noexcept {
  running_ = SetTimer(window_.WindowHandle(), kTimerId, ms, nullptr) != 0;
  return running_;
}

void TWindowTimer::Stop() noexcept {
  if (running_) KillTimer(window_.WindowHandle(), kTimerId);
  running_ = false;
}

}  // namespace st
