#pragma once
#include <windows.h>

#include "quick_request.h"

// The copy a request from the command line goes to: the one that holds the settings
// key, or the oldest running copy when none holds it; null when no copy runs.
HWND FindRunningCopy();

enum class Delivery { Applied, Refused, NoAnswer };

// Hands the request to that copy, which applies it before this returns.
Delivery SendQuickRequest(HWND copy, const st::QuickRequest& request);
