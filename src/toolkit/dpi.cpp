/*
 * Answers DPI questions with the newest system function present, falling back step by step: the
 * window's DPI, then its monitor's, then the system's. WindowDpi goes through a replaceable
 * pointer, while SystemDpi and SystemMetricForDpi do not. Functions found at run time are looked
 * up once and kept.
 */
#include "dpi.h"

#include "running_windows.h"
#include "unique_handle.h"

namespace st {
namespace {

// Windows 7 has neither: GetDpiForWindow comes with Windows 10 1607, and before it
// Windows 8.1's GetDpiForMonitor, whose shcore.dll is loaded only there, once a window
// asks.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

int MonitorDpi(HWND wnd) noexcept {
  static const auto getDpiForMonitor =
      RuntimeFunctionOf<GetDpiForMonitorFn>(pe::RuntimeFunction::GetDpiForMonitor);
  UINT x = 0, y = 0;
  if (getDpiForMonitor &&
      SUCCEEDED(getDpiForMonitor(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST),
                                 kEffectiveDpi, &x, &y)) &&
      y > 0) {
    return static_cast<int>(y);
  }
  return SystemDpi();
}

int SystemWindowDpi(HWND wnd) noexcept {
  static const auto getDpiForWindow =
      RuntimeFunctionOf<GetDpiForWindowFn>(pe::RuntimeFunction::GetDpiForWindow);
  if (!getDpiForWindow) return MonitorDpi(wnd);
  const UINT dpi = getDpiForWindow(wnd);
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

WindowDpiFn windowDpi = &SystemWindowDpi;

}  // namespace

int SystemDpi() noexcept {
  static const int dpi = [] {
    WindowDC dc(nullptr);
    const int value = dc.get() ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 96;
    // A missing DC or a zero reading ends as 96, so callers can divide by the result.
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int WindowDpi(HWND wnd) noexcept { return windowDpi(wnd); }

int SystemMetricForDpi(int index, int dpi) noexcept {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi =
      RuntimeFunctionOf<GetSystemMetricsForDpiFn>(pe::RuntimeFunction::GetSystemMetricsForDpi);
  if (forDpi && dpi > 0) return forDpi(index, static_cast<UINT>(dpi));
  // A metric of 16 at a system DPI of 96 becomes 16 * 144 / 96 = 24 for 144. A dpi of 0 or less
  // cancels out and leaves the metric unscaled.
  return MulDiv(GetSystemMetrics(index), dpi > 0 ? dpi : SystemDpi(), SystemDpi());
}

WindowDpiFn ReplaceWindowDpiFunction(WindowDpiFn fn) noexcept {
  const WindowDpiFn previous = windowDpi;
  // Null is never stored, so WindowDpi can call the pointer unchecked.
  windowDpi = fn ? fn : &SystemWindowDpi;
  return previous;
}

}  // namespace st
