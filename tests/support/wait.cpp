/*
 * Keeps a thread's windows alive while it waits: WaitUntil alternates its predicate with Pump,
 * which alternates rounds of message handling with short sleeps that new input cuts short. The
 * handler sits in one unsynchronised pointer shared by the waits of the whole process, so it is
 * set before waiting begins.
 */
#include "wait.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace desktop {
namespace {

void DispatchQueued() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void (*g_handleQueued)() = &DispatchQueued;

}  // namespace

void HandleMessagesWith(void (*handleQueued)()) {
  g_handleQueued = handleQueued ? handleQueued : &DispatchQueued;
}

bool WaitUntil(const std::function<bool()>& predicate, Ms timeout, Ms step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Asked before the clock is read, so even a zero timeout gets one try.
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump(step);
  }
}

void Pump(Ms duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // Ends on a round of handling, so that what arrived in the last wait is handled too.
  for (;;) {
    g_handleQueued();
    const auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                              QS_ALLINPUT);
  }
}

Ms ForEmulation(Ms timeout) {
  // Read once, on the first call; a 5 s limit becomes 15 s under emulation.
  static const bool emulated = [] {
    wchar_t mode[16] = {};
    return sizeof(void*) == 4 && GetEnvironmentVariableW(L"ST_X86_MODE", mode, 16) &&
           std::wstring_view(mode) == L"emulated";
  }();
  return emulated ? timeout * 3 : timeout;
}

}  // namespace desktop
