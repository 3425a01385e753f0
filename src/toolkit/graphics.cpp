#include "graphics.h"

#include <string>

#include "exceptions.h"
#include "geometry.h"

namespace st {

int ScreenDpi() {
  static const int dpi = [] {
    WindowDC dc(nullptr);
    const int value = dc.get() ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 96;
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int Scale(int value96) { return ScaleFrom96(value96, ScreenDpi()); }

COLORREF ColorToRGB(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
  return static_cast<COLORREF>(color);
}

UniqueHfont CreateDescribedFont(const desc::Font& font) {
  const std::wstring name(font.name);
  UniqueHfont f(CreateFontW(Scale(font.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            name.c_str()));
  Win32Check(f.get());
  return f;
}

}  // namespace st
