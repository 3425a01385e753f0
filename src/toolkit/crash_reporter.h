#pragma once
#include <string>

namespace st {

// Catches fatal structured exceptions (access violations and the like): writes a
// minidump to <dumpPathBase>-<time>.dmp, runs the program's cleanup so that no tray
// icon or global atom outlives the process, and tells the user, under the program's
// name, where the dump is.
void InstallCrashReporter(std::wstring programName, std::wstring dumpPathBase);

// What must be released even when the process dies; runs on the crashing thread.
void SetFatalCleanup(void (*cleanup)()) noexcept;

// The dump path for a crash happening now.
std::wstring CrashDumpPath();

}  // namespace st
