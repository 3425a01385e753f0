#pragma once
// What a window of the program is like now, read from outside.
#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

LONG_PTR ExStyle(HWND wnd);
LONG_PTR Style(HWND wnd);

struct LayeredAttributes {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
};
std::optional<LayeredAttributes> GetLayered(HWND wnd);

// The thread's keyboard focus.
HWND FocusOf(HWND windowOfThread);
// What a message box says.
std::wstring MessageBoxText(HWND box);

}  // namespace e2e
