#pragma once
#include <windows.h>

// Has Explorer.exe, from the Windows folder, open the maker's download site, with owner
// as the owner window. The address is the program's own, so it may go on Explorer's
// command line.
void OpenHomePage(HWND owner);
