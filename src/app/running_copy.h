#pragma once
#include <windows.h>

#include <vector>

#include "quick_request.h"

// Each copy's overlay carries a mark that others read without asking it anything, so a
// copy that is hung, or runs at a higher integrity level, is still seen to run.
void MarkCopy(HWND overlay, bool holdsSettingsKey);
void UnmarkCopy(HWND overlay) noexcept;

struct RunningCopy {
  HWND overlay;
  DWORD processId;
  bool holdsSettingsKey;
};
// The marked overlays of the other copies that run now.
std::vector<RunningCopy> OtherRunningCopies();

// The copy a request from the command line goes to: the one that holds the settings
// key, or the oldest running copy when none holds it; null when no copy runs.
HWND FindRunningCopy();

enum class Delivery { Applied, AppliedNotSaved, Refused, NoAnswer, HigherIntegrity };

// Hands the request to that copy, which applies it before this returns. Any other copy
// is left alone, whatever this one answers.
Delivery SendQuickRequest(HWND copy, const st::QuickRequest& request);
