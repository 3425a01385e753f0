#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pe_image.h"
#include "windows_version.h"

namespace st::pe {

// The oldest Windows the program supports: Windows 7 with Service Pack 1. The PE
// header can say 6.1 only.
inline constexpr WindowsVersion kSupportedFloor = kWindows7;

// A function and the oldest Windows its documentation says provides it. A function
// of "*" stands for every export of a library that all of those versions ship.
struct ApiMinimum {
  std::string_view dll;
  std::string_view function;
  WindowsVersion minimum;
};

// The functions the program looks up at run time instead of importing them, because a
// supported Windows lacks them, a planted library must not be loaded in their place, or
// loading their library at start would hold up the tint.
// Their entries lead the documented table, in this order.
enum class RuntimeFunction {
  RtlGetVersion,
  SetDefaultDllDirectories,
  SetWindowDisplayAffinity,
  ChangeWindowMessageFilterEx,
  GetDpiForWindow,
  GetSystemMetricsForDpi,
  GetDpiForMonitor,
  DwmSetWindowAttribute,
  MiniDumpWriteDump,
  SymSetOptions,
  SymInitializeW,
  SymCleanup,
  SetWindowSubclass,
  RemoveWindowSubclass,
  DefSubclassProc,
  WTSRegisterSessionNotification,
  WTSUnRegisterSessionNotification,
  Count
};

const ApiMinimum& DocumentedMinimum(RuntimeFunction function);

// Whether the documentation promises the function on that Windows.
bool Provides(WindowsVersion running, RuntimeFunction function);

// The documented minimum of every function the program imports, and of the newer
// functions it must only look up at run time, so that importing one is named plainly.
std::span<const ApiMinimum> DocumentedMinimums();

// One line for each import newer than the floor, or missing from the table (its
// minimum must then be looked up and added). Library names compare without case.
std::vector<std::string> ImportsAboveFloor(std::span<const Import> imports, WindowsVersion floor,
                                           std::span<const ApiMinimum> table);

}  // namespace st::pe
