#pragma once
#include <optional>
#include <string>

#include "quick_request.h"

// The tinted monitors, one line each, for /monitors.
void ListMonitors();

// Why the request's /monitor: names no attached monitor, if it does not.
std::optional<std::wstring> UnknownMonitor(const st::QuickRequest& request);
