#pragma once
#include <windows.h>

#include <shellapi.h>

#include "geometry.h"

namespace st {

// The edges of a monitor on which a bar, such as the taskbar, hides itself until the
// pointer reaches it. From Windows 8 on every monitor is asked; before it only the
// primary monitor can have one.
AutoHideEdges AutoHideEdgesOf(const RECT& monitor, bool primary) noexcept;

using AppBarMessageFn = UINT_PTR(WINAPI*)(DWORD, APPBARDATA*);

// Where AutoHideEdgesOf asks: shell32's SHAppBarMessage. Tests put a stand-in here;
// null restores the system's. Returns the previous one.
AppBarMessageFn ReplaceAppBarFunction(AppBarMessageFn fn) noexcept;

}  // namespace st
