#include "window_timer.h"

#include <utility>

namespace st {
namespace {

constexpr wchar_t kWindowClass[] = L"STWindowTimer";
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

TWindowTimer::TWindowTimer(std::wstring name, std::function<void()> onTick) noexcept
    : name_(std::move(name)), onTick_(std::move(onTick)) {}

TWindowTimer::~TWindowTimer() { Stop(); }

bool TWindowTimer::Start(UINT ms) noexcept {
  try {
    if (!window_) window_ = std::make_unique<Window>(*this);
  } catch (...) {
    return false;
  }
  running_ = SetTimer(window_->WindowHandle(), kTimerId, ms, nullptr) != 0;
  return running_;
}

void TWindowTimer::Stop() noexcept {
  if (window_ && running_) KillTimer(window_->WindowHandle(), kTimerId);
  running_ = false;
}

}  // namespace st
