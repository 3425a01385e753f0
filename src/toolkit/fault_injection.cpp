#include "fault_injection.h"

#include <windows.h>

#include <cstdlib>

namespace st {
namespace {

// One bit per point; main thread only, like everything the toolkit does.
unsigned g_faults = 0;

constexpr unsigned Bit(FaultPoint point) { return 1u << static_cast<unsigned>(point); }

DWORD WINAPI Crashing(void*) {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}

}  // namespace

void InjectFault(FaultPoint point, bool active) noexcept {
  g_faults = active ? (g_faults | Bit(point)) : (g_faults & ~Bit(point));
}

bool FaultInjected(FaultPoint point) noexcept { return (g_faults & Bit(point)) != 0; }

void EndHereIfAsked(RewriteStep step) noexcept {
  if (!FaultInjected(FaultPoint::EndMidRewrite)) return;
  wchar_t number[8] = {};
  if (GetEnvironmentVariableW(L"ST_END_AT_REWRITE_STEP", number, 8) == 0) return;
  if (_wtoi(number) == static_cast<int>(step)) TerminateProcess(GetCurrentProcess(), 9);
}

void CrashNow() noexcept {
  const HANDLE thread = CreateThread(nullptr, 0, &Crashing, nullptr, 0, nullptr);
  // The process ends on that thread; this one waits for it.
  if (thread) WaitForSingleObject(thread, INFINITE);
}

void CrashAnotherThread() noexcept {
  if (const HANDLE thread = CreateThread(nullptr, 0, &Crashing, nullptr, 0, nullptr)) {
    CloseHandle(thread);
  }
}

}  // namespace st
