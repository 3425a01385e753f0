#pragma once
#include <windows.h>

namespace st {

// The system's DPI: the one a window has where the system knows no other.
int SystemDpi() noexcept;

// The DPI of the monitor a window is on, where the system tracks one per monitor
// (Windows 8.1 and later); the system's DPI elsewhere.
int WindowDpi(HWND wnd) noexcept;

// A system metric, such as an icon size, at a DPI: the system's own answer where it has
// one (Windows 10 1607 and later), the system DPI's value scaled elsewhere.
int SystemMetricForDpi(int index, int dpi) noexcept;

using WindowDpiFn = int (*)(HWND);
// Where WindowDpi takes its answer; tests put a stand-in here to open a window as if on
// a monitor of another DPI. Null restores the system's. Returns the previous one.
WindowDpiFn ReplaceWindowDpiFunction(WindowDpiFn fn) noexcept;

}  // namespace st
