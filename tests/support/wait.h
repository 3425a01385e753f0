#pragma once
// Waiting in a thread that owns windows: its messages are handled all the while, so
// that what it waits for can happen. The one way every test and driver waits.
#include <chrono>
#include <functional>

namespace desktop {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// How a round of this thread's queued messages is handled: peeked, translated and
// dispatched, unless a program with a message loop of its own names that loop's way
// here once, before it waits, so that its filters and dialog keys apply too.
void HandleMessagesWith(void (*handleQueued)());
// Polls, handling this thread's messages in between, until the predicate holds or the
// time is up; returns the last answer.
bool WaitUntil(const std::function<bool()>& predicate, Ms timeout = 5s, Ms step = 20ms);
// Handles this thread's messages for a while.
void Pump(Ms duration);
// A time limit for something that must happen, widened where this 32-bit program and
// those it starts run under emulation (ST_X86_MODE=emulated), which takes some
// starts several times longer. Limits for what must *not* happen are left alone.
Ms ForEmulation(Ms timeout);

}  // namespace desktop
