#pragma once
#include <windows.h>

namespace st {

// MessageBoxW, always above every topmost window, whoever owns it: a topmost window of
// the program's own may cover the whole screen.
int TopmostMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace st
