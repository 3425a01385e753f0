#pragma once
#include <cstdint>

#include "color.h"
#include "opacity.h"

namespace st {

inline constexpr TColor kDefaultColor = 10;
inline constexpr int kDefaultAlpha = 127;
// The stored colour is the picked colour plus this, added to the whole packed value.
inline constexpr TColor kColorOffset = 10;

inline constexpr char kColorKey[] = "Color";
inline constexpr char kAlphaKey[] = "AV";
// Switches a user may write by hand; read like the others, never written. Zero turns
// one off, any other value or none at all leaves it on.
inline constexpr char kAllMonitorsKey[] = "AllMonitors";
inline constexpr char kHideFromCaptureKey[] = "HideFromCapture";
// Zero: no darker, lighter or hide-and-show keys.
inline constexpr char kQuickKeysKey[] = "QuickKeys";
// Zero: the wheel over the tray icon steps nothing, and the mouse is never watched.
inline constexpr char kTrayWheelKey[] = "TrayWheel";
inline constexpr int kDefaultSwitch = 1;

// A monitor the user set apart has a section of its own: this, then its identity. It
// holds Color and AV as the title section does, and the monitor's name for a reader.
inline constexpr char kMonitorSectionPrefix[] = "Monitor ";
inline constexpr char kMonitorNameKey[] = "Name";
constexpr bool SwitchOn(std::int32_t value) { return value != 0; }

// Opacity keeps only the low 8 bits of whatever integer it is given.
constexpr std::uint8_t OpacityFromInteger(std::int64_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// A darker or lighter step: 16 either way, kept to 1..255, the opacities the dialog takes.
inline constexpr int kOpacityStep = 16;
constexpr std::uint8_t StepOpacity(std::uint8_t opacity, int steps) {
  const long long stepped = static_cast<long long>(opacity) + static_cast<long long>(steps) * kOpacityStep;
  return static_cast<std::uint8_t>(stepped < kMinOpacity ? kMinOpacity
                                   : stepped > kMaxOpacity ? kMaxOpacity
                                                           : stepped);
}

// Wrapping arithmetic: white + 10 carries into the top byte, which is intended.
constexpr TColor EncodeOverlayColor(TColor picked) {
  return static_cast<TColor>(static_cast<std::uint32_t>(picked) + kColorOffset);
}
constexpr TColor DecodeOverlayColor(TColor stored) {
  return static_cast<TColor>(static_cast<std::uint32_t>(stored) - kColorOffset);
}

// The grid's colours whose red is 255: adding the offset carries out of their red byte.
inline constexpr TColor kCarryingGridColors[] = {0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

// What the overlay paints for a stored colour. Where the program itself stored one of
// the grid colours whose offset carried out of red, the packed value would read as a
// dark colour, or for white as a palette index: that picked colour is painted instead.
// Every other value, however it came into the file, is painted exactly as stored.
constexpr TColor OverlayPaintColor(TColor stored) {
  for (const TColor picked : kCarryingGridColors) {
    if (stored == EncodeOverlayColor(picked)) return picked;
  }
  return stored;
}

// What the overlay paints for a colour the user picked: the colour as the file stores
// it, mended where its offset carried out of red.
constexpr TColor OverlayPaintColorOfPicked(TColor picked) {
  return OverlayPaintColor(EncodeOverlayColor(picked));
}

}  // namespace st
