#include "tray_icon.h"

#include <shellapi.h>

#include <utility>

#include "application.h"
#include "dpi.h"
#include "fault_injection.h"

namespace st {
namespace {

// The first-version record with wide text: the tip reads right on every locale.
constexpr UINT kRecordSize = NOTIFYICONDATAW_V1_SIZE;
static_assert(sizeof(void*) != 4 || kRecordSize == 152, "32-bit NOTIFYICONDATAW v1 size");

constexpr UINT kRetryInterval = 2000;
constexpr int kRetries = 30;

}  // namespace

TTrayIcon::TTrayIcon(UINT callbackMessage)
    : callbackMessage_(callbackMessage), retries_(L"TrayIconRetries", [this] { Offer(); }) {}

TTrayIcon::~TTrayIcon() { Remove(); }

UINT TTrayIcon::TaskbarCreatedMessage() noexcept {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

UniqueHicon TTrayIcon::LoadImageForDpi(const wchar_t* resourceName, int dpi) {
  return UniqueHicon(static_cast<HICON>(LoadImageW(
      GetModuleHandleW(nullptr), resourceName, IMAGE_ICON, SystemMetricForDpi(SM_CXSMICON, dpi),
      SystemMetricForDpi(SM_CYSMICON, dpi), LR_DEFAULTCOLOR)));
}

void TTrayIcon::Add(HWND wnd, std::wstring tip) {
  wnd_ = wnd;
  tip_ = std::move(tip);
  retriesLeft_ = kRetries;
  Offer();
}

void TTrayIcon::Offer() {
  if (!added_) {
    // An icon the shell already holds is there as well.
    added_ = Notify(NIM_ADD) || Notify(NIM_MODIFY);
  }
  if (added_ || retriesLeft_ <= 0) {
    retries_.Stop();
  } else {
    --retriesLeft_;
    retries_.Start(kRetryInterval);
  }
}

void TTrayIcon::Remove() noexcept {
  if (!wnd_) return;
  retries_.Stop();
  wheel_.Stop();
  const bool added = std::exchange(added_, false);
  // Once: a taskbar that starts later gets nothing back.
  if (added) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = kRecordSize;
    nid.hWnd = wnd_;
    Shell_NotifyIconW(NIM_DELETE, &nid);
  }
  wnd_ = nullptr;
}

void TTrayIcon::SetImage(UniqueHicon image) {
  // The shell holds the old image until it has the new one.
  const UniqueHicon previous = std::exchange(image_, std::move(image));
  if (added_) Notify(NIM_MODIFY);
}

bool TTrayIcon::HandleMessage(UINT msg, LPARAM lParam) {
  if (!wnd_) return false;
  if (msg == callbackMessage_) {
    MouseMessage(static_cast<UINT>(lParam));
    return true;
  }
  if (msg == WM_INPUT) {
    const int notches = wheel_.Read(lParam);
    if (notches != 0 && OnWheel) OnWheel(notches);
    return false;
  }
  if (msg == TaskbarCreatedMessage() && msg != 0) {
    // A new taskbar holds no icons: this one is added afresh.
    added_ = false;
    retriesLeft_ = kRetries;
    Offer();
    return true;
  }
  return false;
}

void TTrayIcon::MouseMessage(UINT mouseMessage) {
  if (mouseMessage == WM_MOUSEMOVE) {
    WatchWheel();
    return;
  }
  switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      if (OnMouseDown) OnMouseDown();
      break;
    default:
      return;
  }
  if (mouseMessage == WM_RBUTTONDOWN && popupMenu_) {
    POINT at{};
    GetCursorPos(&at);
    popupMenu_->Popup(at.x, at.y);
  }
  if (mouseMessage == WM_LBUTTONDBLCLK && OnDblClick) OnDblClick();
}

void TTrayIcon::WatchWheel() noexcept {
  if (!OnWheel) return;
  // Taken anew at each move: other icons may have moved this one meanwhile.
  if (const std::optional<RECT> area = IconRect()) wheel_.Watch(wnd_, *area);
}

std::optional<RECT> TTrayIcon::IconRect() const noexcept {
  NOTIFYICONIDENTIFIER icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = wnd_;
  icon.uID = 0;
  RECT r{};
  if (SUCCEEDED(Shell_NotifyIconGetRect(&icon, &r)) && !IsRectEmpty(&r)) return r;
  // A shell without that answer (Wine's) may show each icon in a window of its own: the
  // window under the pointer, which the shell has just reported on the icon, is the
  // icon's when it is too small to show a second icon.
  POINT at{};
  if (!GetCursorPos(&at)) return std::nullopt;
  const HWND under = WindowFromPoint(at);
  if (!under || !GetWindowRect(under, &r)) return std::nullopt;
  // An unaware window's DPI is 96 whatever its pixels: never a bound above the icon's size.
  const int dpi = WindowDpi(under);
  if (r.right - r.left >= 2 * SystemMetricForDpi(SM_CXSMICON, dpi) ||
      r.bottom - r.top >= 2 * SystemMetricForDpi(SM_CYSMICON, dpi)) {
    return std::nullopt;
  }
  return r;
}

bool TTrayIcon::Notify(DWORD message) {
  // A test variant meets a shell that is not up yet at the first try.
  if (message == NIM_ADD && FaultInjected(FaultPoint::TrayIconAdd)) {
    InjectFault(FaultPoint::TrayIconAdd, false);
    return false;
  }
  NOTIFYICONDATAW nid{};
  nid.cbSize = kRecordSize;
  nid.hWnd = wnd_;
  nid.uID = 0;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = callbackMessage_;
  nid.hIcon = image_ ? image_.get() : (Application ? Application->Icon() : nullptr);
  tip_.copy(nid.szTip, std::size(nid.szTip) - 1);
  return Shell_NotifyIconW(message, &nid) != FALSE;
}

}  // namespace st
