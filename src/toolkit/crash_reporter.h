#pragma once
#include <windows.h>

#include <string>

namespace st {

// Catches fatal structured exceptions (access violations and the like): writes a
// minidump to <dumpPathBase>-<time>.dmp, runs the program's cleanup so that no tray
// icon or global atom outlives the process, and tells the user, under the program's
// name, where the dump is.
void InstallCrashReporter(std::wstring programName, std::wstring dumpPathBase);

// What must be released even when the process dies. It runs on the thread of the window
// given, where that thread took what it releases (a hotkey can only be given back by
// the thread that registered it); on the crashing thread when it is that thread, when
// there is no window, or when the window's thread does not answer in time.
void SetFatalCleanup(void (*cleanup)()) noexcept;
void SetFatalCleanupWindow(HWND window) noexcept;
// For the window's procedure: runs the cleanup that a crashing thread asked this
// thread for. True when msg was that request; from anyone else it does nothing.
bool HandleFatalCleanupRequest(UINT msg) noexcept;

// The dump path for a crash happening now.
std::wstring CrashDumpPath();

}  // namespace st
