#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "geometry.h"
#include "monitor_tints.h"

namespace st {

// One monitor as the command line's listing shows it.
struct ListedMonitor {
  std::size_t number;  // from 1, as the command line numbers them
  bool primary;
  std::string_view id;
  std::wstring_view name;
  Rect bounds;
  Tint tint;
  bool apart;  // a tint of its own, not the shared one
};

// A line of its own, fields split by tabs, so that a script can take it apart: number,
// "primary" or "-", identity, name, left,top,right,bottom, the colour as #RRGGBB, the
// opacity, and "own" or "shared". Ends in "\r\n".
std::wstring MonitorListLine(const ListedMonitor& monitor);

// The error of a /monitor: switch naming a monitor beyond the attached ones.
std::wstring UnknownMonitorMessage(unsigned number, std::size_t attached);

}  // namespace st
