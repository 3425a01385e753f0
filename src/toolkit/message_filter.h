#pragma once
#include <windows.h>

namespace st {

// Lets a message reach the window from processes of lower integrity, as the shell's
// broadcasts come to an elevated program. False where the system cannot say so
// (before Windows 7) or refuses.
bool AllowMessageFromLowerIntegrity(HWND wnd, UINT message) noexcept;

}  // namespace st
