#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pe_image.h"

namespace st::pe {

// Windows versions as the PE header and the API documentation number them.
inline constexpr Version kWindows2000{5, 0};
inline constexpr Version kWindowsXP{5, 1};
inline constexpr Version kWindowsVista{6, 0};
inline constexpr Version kWindows7{6, 1};
inline constexpr Version kWindows81{6, 3};
inline constexpr Version kWindows10{10, 0};

// The oldest Windows the program supports: Windows 7 with Service Pack 1.
inline constexpr Version kSupportedFloor = kWindows7;

// A function and the oldest Windows its documentation says provides it. A function
// of "*" stands for every export of a library that all of those versions ship.
struct ApiMinimum {
  std::string_view dll;
  std::string_view function;
  Version minimum;
};

// The documented minimum of every function the program imports, and of the newer
// functions it must only look up at run time, so that importing one is named plainly.
std::span<const ApiMinimum> DocumentedMinimums();

// One line for each import newer than the floor, or missing from the table (its
// minimum must then be looked up and added). Library names compare without case.
std::vector<std::string> ImportsAboveFloor(std::span<const Import> imports, Version floor,
                                           std::span<const ApiMinimum> table);

}  // namespace st::pe
