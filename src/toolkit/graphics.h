#pragma once
#include <windows.h>

#include "color.h"
#include "form_schema.h"
#include "unique_handle.h"

namespace st {

// A TColor as GDI takes it: system colour references resolved, all else unchanged.
COLORREF ColorToRGB(TColor color);

// A font made from a description, its height scaled from 96 dpi to the one given.
UniqueHfont CreateDescribedFont(const desc::Font& font, int dpi);

}  // namespace st
