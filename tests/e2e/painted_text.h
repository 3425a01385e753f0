#pragma once
// Captions the program paints rather than keeps in a window: the driver draws the text
// as a label does, in the same font and colours, and looks for that image on the screen.
#include <windows.h>

#include <string>

namespace e2e {

struct PaintedCaption {
  std::wstring text;
  COLORREF ink;         // the text's colour
  COLORREF background;  // the colour it is drawn on
};

// Whether the caption shows, pixel for pixel, somewhere within a screen area; drawn in
// 宋体 (GB2312), 12 px at 96 DPI and scaled to the system's.
bool ShowsCaption(const RECT& area, const PaintedCaption& caption);

}  // namespace e2e
