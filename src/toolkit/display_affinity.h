#pragma once
#include <windows.h>

namespace st {

using SetWindowDisplayAffinityFn = BOOL(WINAPI*)(HWND, DWORD);

// Not in older SDK headers; the value Windows 10 version 2004 gives it.
inline constexpr DWORD kWdaExcludeFromCapture = 0x00000011;

// Asks the system to leave the window out of screenshots, recordings and screen
// sharing. Where it cannot (older systems, Wine) the window stays as it was: the
// failure is not reported, and the window is never blacked out instead (WDA_MONITOR).
void ExcludeFromCapture(HWND wnd) noexcept;

// Where ExcludeFromCapture sends its request: user32's function, looked up when first
// needed, since systems before Windows 7 lack it. Tests put a stand-in here; null
// means none is available. Returns the previous one.
SetWindowDisplayAffinityFn ReplaceDisplayAffinityFunction(SetWindowDisplayAffinityFn fn) noexcept;

}  // namespace st
