#pragma once
#include <windows.h>

namespace st {

// Asks Windows to start the program again, without arguments, once an installer that
// closed it through the Restart Manager to replace files in use has finished. Never
// after a crash or a hang, which would bring a failing program back again and again,
// and never after a restart of Windows: whether the program starts at sign-in is the
// user's own choice, kept elsewhere, and a second copy would tint the screen twice.
// True when Windows took the request.
bool RegisterRestartAfterUpdate() noexcept;

using RegisterRestartFn = HRESULT(WINAPI*)(PCWSTR, DWORD);

// Where RegisterRestartAfterUpdate asks: kernel32's RegisterApplicationRestart. Tests put
// a stand-in here; null restores the system's. Returns the previous one.
RegisterRestartFn ReplaceRestartRegistrationFunction(RegisterRestartFn fn) noexcept;

}  // namespace st
