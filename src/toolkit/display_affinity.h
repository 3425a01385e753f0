#pragma once
#include <windows.h>

namespace st {

using SetWindowDisplayAffinityFn = BOOL(WINAPI*)(HWND, DWORD);

// Not in older SDK headers; the value Windows 10 version 2004 gives it.
inline constexpr DWORD kWdaExcludeFromCapture = 0x00000011;

// Asks the system to leave the window out of screenshots, recordings and screen
// sharing, only where it honours the request: Windows 10 version 2004 and later. An
// older Windows would take it as WDA_MONITOR and show the window black in captures.
// Where the system refuses (Wine) the window stays as it was, and nothing is reported.
void ExcludeFromCapture(HWND wnd) noexcept;

// Where ExcludeFromCapture sends its request: user32's function, looked up when first
// needed. Tests put a stand-in here; null means none is available. Returns the
// previous one.
SetWindowDisplayAffinityFn ReplaceDisplayAffinityFunction(SetWindowDisplayAffinityFn fn) noexcept;

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Keeps the window on screen while Aero Peek shows the desktop or one window's
// thumbnail (Windows 7 and later); elsewhere, or where the desktop composition is off,
// nothing changes.
void ExcludeFromPeek(HWND wnd) noexcept;

// Where ExcludeFromPeek sends its request: dwmapi's function. Tests put a stand-in
// here; null means none is available. Returns the previous one.
DwmSetWindowAttributeFn ReplaceWindowAttributeFunction(DwmSetWindowAttributeFn fn) noexcept;

}  // namespace st
