#include "raw_wheel.h"

namespace st {
namespace {

// The generic desktop page's mouse.
constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kMouse = 0x02;

bool RegisterMouse(DWORD flags, HWND target) noexcept {
  RAWINPUTDEVICE mouse{};
  mouse.usUsagePage = kGenericDesktop;
  mouse.usUsage = kMouse;
  mouse.dwFlags = flags;
  mouse.hwndTarget = target;
  return RegisterRawInputDevices(&mouse, 1, sizeof mouse) != FALSE;
}

}  // namespace

bool TRawWheel::Watch(HWND wnd, const RECT& area) noexcept {
  area_ = area;
  if (wnd_ == wnd) return true;
  Stop();
  // Without the sink the input would come only while this program is in front.
  if (!RegisterMouse(RIDEV_INPUTSINK, wnd)) return false;
  wnd_ = wnd;
  return true;
}

void TRawWheel::Stop() noexcept {
  if (!wnd_) return;
  RegisterMouse(RIDEV_REMOVE, nullptr);
  wnd_ = nullptr;
  notches_.Reset();
}

int TRawWheel::Read(LPARAM input) noexcept {
  if (!wnd_) return 0;
  RAWINPUT raw{};
  UINT size = sizeof raw;
  const UINT read = GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_INPUT, &raw, &size,
                                    sizeof(RAWINPUTHEADER));
  POINT at{};
  if (!GetCursorPos(&at) || !PtInRect(&area_, at)) {
    Stop();
    return 0;
  }
  if (read == static_cast<UINT>(-1) || raw.header.dwType != RIM_TYPEMOUSE ||
      !(raw.data.mouse.usButtonFlags & RI_MOUSE_WHEEL)) {
    return 0;
  }
  // The delta is a signed short carried in an unsigned one.
  return notches_.Turned(static_cast<SHORT>(raw.data.mouse.usButtonData));
}

}  // namespace st
