#pragma once
// Input as a user makes it, through SendInput.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string_view>

namespace desktop {

void PressKeys(std::initializer_list<WORD> chord);  // down in order, up in reverse
void PressKey(WORD vk);
void TypeText(std::wstring_view text);
void MoveMouse(int x, int y);
// Wine records an injected move at once, but X's pointer does not follow it, and a
// program that reads the cursor once Wine's record is 100 ms old gets X's. Moves both
// until they agree; false if they never do, as while a foreground window covering the
// whole screen has Wine hold the X pointer.
bool MovePointerTo(int x, int y);
void Click(int x, int y, bool right = false);
void DoubleClick(int x, int y);
// One mouse event where the pointer is: a button going down or up, or a wheel turn.
void SendMouse(DWORD flags, int data = 0);
// Clicks a window at a point worked out anew until that window is what lies there.
void ClickOn(HWND target, const std::function<POINT()>& where);
void ClickCentre(HWND wnd);

}  // namespace desktop
