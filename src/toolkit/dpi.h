#pragma once
#include <windows.h>

namespace st {

// The system's DPI: the one a window has where the system knows no other.
int SystemDpi() noexcept;

// The DPI of the monitor a window is on, where the system tracks one per monitor
// (Windows 8.1 and later); the system's DPI elsewhere.
int WindowDpi(HWND wnd) noexcept;

using WindowDpiFn = int (*)(HWND);
// Where WindowDpi takes its answer; tests put a stand-in here to open a window as if on
// a monitor of another DPI. Null restores the system's. Returns the previous one.
WindowDpiFn ReplaceWindowDpiFunction(WindowDpiFn fn) noexcept;

}  // namespace st
