#pragma once
#include <string>

namespace st {

// Catches fatal structured exceptions (access violations and the like): writes a
// minidump beside the executable, runs the program's cleanup so that no tray icon
// or global atom outlives the process, and tells the user where the dump is.
void InstallCrashReporter();

// What must be released even when the process dies; runs on the crashing thread.
void SetFatalCleanup(void (*cleanup)()) noexcept;

// The dump path for a crash happening now: <exe folder>\<exe name>-<time>.dmp
std::wstring CrashDumpPath();

}  // namespace st
