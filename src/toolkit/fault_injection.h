#pragma once

namespace st {

// Points where a test build makes a system resource fail on purpose, so that the
// program's failure paths can be proven where the system would not fail by itself.
enum class FaultPoint {
  TimerStart, BrowserCreate, BrowserNavigate, TrayIconAdd, Paint, MessageQueue, Crash,
  CrashBesideTheWindow, EndMidRewrite
};

void InjectFault(FaultPoint point, bool active = true) noexcept;
bool FaultInjected(FaultPoint point) noexcept;

// The steps of a file's rewrite in place, each done once the name is reached.
enum class RewriteStep { Opened = 1, TurnTaken, Read, Written, Ended };
// With EndMidRewrite injected, the process ends at once, as if killed, at the step that
// the environment variable ST_END_AT_REWRITE_STEP numbers.
void EndHereIfAsked(RewriteStep step) noexcept;

// Dies of an access violation, on a thread of its own so that no handler on the
// caller's stack can catch it: only the crash reporter sees it.
void CrashNow() noexcept;
// The same, while the caller's thread carries on, as when a thread of a library the
// program uses (the browser control's) fails.
void CrashAnotherThread() noexcept;

}  // namespace st
