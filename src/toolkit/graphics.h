#pragma once
#include <windows.h>

#include "color.h"
#include "form_description.h"
#include "unique_handle.h"

namespace st {

// The display's pixels per inch, read once.
int ScreenDpi();
int Scale(int value96);

// A TColor as GDI takes it: system colour references resolved, all else unchanged.
COLORREF ColorToRGB(TColor color);

// A font made from a description, height scaled to the display.
UniqueHfont CreateDescribedFont(const desc::Font& font);

}  // namespace st
