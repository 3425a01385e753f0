/*
 * Keeps at most one window registered for session messages, through functions looked up at run
 * time.
 */
#include "session_notification.h"

#include "running_windows.h"

namespace st {

namespace {
constexpr DWORD kThisSession = 0;  // NOTIFY_FOR_THIS_SESSION
}

void TSessionNotification::Register(HWND wnd) noexcept {
  using RegisterFn = BOOL(WINAPI*)(HWND, DWORD);
  Unregister();
  const auto add =
      RuntimeFunctionOf<RegisterFn>(pe::RuntimeFunction::WTSRegisterSessionNotification);
  // The window is remembered only once the system took it, so Unregister never undoes a
  // registration that failed.
  if (add && add(wnd, kThisSession)) wnd_ = wnd;
}

void TSessionNotification::Unregister() noexcept {
  using UnregisterFn = BOOL(WINAPI*)(HWND);
  if (!wnd_) return;
  const auto remove =
      RuntimeFunctionOf<UnregisterFn>(pe::RuntimeFunction::WTSUnRegisterSessionNotification);
  if (remove) remove(wnd_);
  wnd_ = nullptr;
}

}  // namespace st
