#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "popup_menu.h"
#include "raw_wheel.h"
#include "unique_handle.h"
#include "window_timer.h"

namespace st {

// One icon in the notification area for a window of the caller's. While the shell
// cannot take it (at log-on it may not be up yet) it is offered again for about a
// minute; a taskbar that (re)starts gets it afresh; it is removed once, at the latest
// when the object goes. The mouse over the icon is turned into the icon's events: a
// press of any button, the menu on a right press, a double-click, a turn of the wheel.
class TTrayIcon {
 public:
  // The shell reports the mouse over the icon to the window as this message.
  explicit TTrayIcon(UINT callbackMessage);
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // Adds the icon for wnd with this tip; wnd's messages go through HandleMessage.
  void Add(HWND wnd, std::wstring tip);
  void Remove() noexcept;

  // Shown at the cursor on a right press.
  void SetPopupMenu(TPopupMenu* menu) noexcept { popupMenu_ = menu; }
  // Any button pressed or double-clicked on the icon, before what the press does.
  std::function<void()> OnMouseDown;
  // The left button double-clicked.
  std::function<void()> OnDblClick;
  // The wheel turned with the pointer on the icon, in whole notches, positive away
  // from the user. Only with this set is the mouse's raw input ever asked for, and
  // only while the pointer is on the icon; where the icon's place cannot be learnt,
  // the wheel is not offered.
  std::function<void(int notches)> OnWheel;

  // The image shown; without one, the application's icon. An icon shown takes the new
  // image at once, and the shell's copy of the old one stays valid until it has.
  void SetImage(UniqueHicon image);
  HICON Image() const noexcept { return image_.get(); }

  // The mouse over the icon and the taskbar's (re)start; true when the message was the
  // icon's. WM_INPUT is read for the wheel and left for DefWindowProc: false.
  bool HandleMessage(UINT msg, LPARAM lParam);

  // The program's icon resource drawn for the small size the tray shows at this DPI,
  // rather than the large one scaled down by the shell.
  static UniqueHicon LoadImageForDpi(const wchar_t* resourceName, int dpi);

  // Sent to every top-level window when the taskbar (re)starts.
  static UINT TaskbarCreatedMessage() noexcept;

 private:
  // True when the shell took the message.
  bool Notify(DWORD message);
  void Offer();
  void MouseMessage(UINT mouseMessage);
  void WatchWheel() noexcept;
  std::optional<RECT> IconRect() const noexcept;

  UINT callbackMessage_;
  HWND wnd_ = nullptr;
  std::wstring tip_;
  UniqueHicon image_;
  bool added_ = false;
  int retriesLeft_ = 0;
  TWindowTimer retries_;
  TPopupMenu* popupMenu_ = nullptr;
  TRawWheel wheel_;
};

}  // namespace st
