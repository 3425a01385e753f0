#pragma once
#include <windows.h>

namespace st {

// WM_WTSSESSION_CHANGE for a window, such as the unlock of its session, from when it is
// registered until it is unregistered or the object goes. Where the system offers no such
// notice, registering does nothing.
class TSessionNotification {
 public:
  TSessionNotification() = default;
  ~TSessionNotification() { Unregister(); }
  TSessionNotification(const TSessionNotification&) = delete;
  TSessionNotification& operator=(const TSessionNotification&) = delete;

  void Register(HWND wnd) noexcept;
  void Unregister() noexcept;

 private:
  HWND wnd_ = nullptr;
};

}  // namespace st
