/*
 * Turns the colours and fonts of a form description into what GDI takes.
 */
#include "graphics.h"

#include <string>

#include "exceptions.h"
#include "geometry.h"

namespace st {

COLORREF ColorToRGB(TColor color) {
  // Looked up at each call, so a changed system colour shows at the next one.
  if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
  return static_cast<COLORREF>(color);
}

UniqueHfont CreateDescribedFont(const desc::Font& font, int dpi) {
  const std::wstring name(font.name);
  UniqueHfont f(CreateFontW(ScaleFrom96(font.height, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            name.c_str()));
  // Raises on failure, so no caller receives a null font.
  Win32Check(f.get());
  return f;
}

}  // namespace st
