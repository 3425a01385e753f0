#pragma once
// Wine's system tray and the icons in it, worked as a user works them.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e::tray {

// The centre of the index-th icon, in screen coordinates.
std::optional<POINT> IconCentre(int index);
// The same, once the icon's own window is what lies under that point.
std::optional<POINT> IconUnderPointer(int index);
// Double-clicks the index-th icon where it is now; false when the tray shows none.
bool DoubleClickIcon(int index);
// Whether the tray holds the icon (id 0) of that window.
bool HasIcon(HWND owner);
// The tips of all icons in the tray, read from the shell's tooltips.
std::vector<std::wstring> Tips();
// Presses the right button on the index-th icon and waits for the menu; the pointer
// is then moved off the menu, so that no item is highlighted by it. pressedAt receives
// where the button went down.
HWND OpenMenu(int index = 0, POINT* pressedAt = nullptr);

}  // namespace e2e::tray
