#pragma once
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "geometry.h"

// A monitor attached now, as the overlays and the settings know it.
struct AttachedMonitor {
  std::string id;     // what its settings are kept under: never its place or GDI name
  std::wstring name;  // what the system calls it, for a person
  HMONITOR handle = nullptr;
  st::MonitorArea area;
};

// Numbered as the command line numbers them: the primary first, then the others left
// to right, then top to bottom.
std::vector<AttachedMonitor> AttachedMonitors();
// Those the tint lies over: all of them, or with AllMonitors=0 the primary alone.
std::vector<AttachedMonitor> TintedMonitors(bool allMonitors);

// The one under the point, as an index into the list; none where no monitor is.
std::optional<std::size_t> MonitorIndexAt(const std::vector<AttachedMonitor>& monitors, POINT at);
