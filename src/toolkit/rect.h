#pragma once
#include <windows.h>

#include "geometry.h"

namespace st {

// The system's rectangle and the portable one hold the same four edges.
constexpr Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
constexpr RECT ToRECT(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace st
