#pragma once
#include <windows.h>

#include <string>

#include "unique_handle.h"

namespace st {

// One icon in the notification area for a window of the caller's. While the shell
// cannot take it (at log-on it may not be up yet) it is offered again for about a
// minute; a taskbar that (re)starts gets it afresh; it is removed once, at the latest
// when the object goes.
class TTrayIcon {
 public:
  // The shell reports the mouse over the icon to the window as this message.
  explicit TTrayIcon(UINT callbackMessage) noexcept;
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // Adds the icon for wnd with this tip; wnd's messages go through HandleMessage.
  void Add(HWND wnd, std::wstring tip);
  void Remove() noexcept;
  bool Added() const noexcept { return added_; }

  // The image shown; without one, the application's icon. An icon shown takes the new
  // image at once, and the shell's copy of the old one stays valid until it has.
  void SetImage(UniqueHicon image);
  HICON Image() const noexcept { return image_.get(); }

  // The retries' timer and the taskbar's (re)start; true when the message was the icon's.
  bool HandleMessage(UINT msg, WPARAM wParam);

  // Sent to every top-level window when the taskbar (re)starts.
  static UINT TaskbarCreatedMessage() noexcept;

 private:
  // True when the shell took the message.
  bool Notify(DWORD message);
  void Offer();

  UINT callbackMessage_;
  HWND wnd_ = nullptr;
  std::wstring tip_;
  UniqueHicon image_;
  bool added_ = false;
  int retriesLeft_ = 0;
};

}  // namespace st
