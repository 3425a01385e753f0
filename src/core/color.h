/*
 * Packs a colour into one signed 32-bit integer whose sign separates system colour references from
 * RGB values.
 */
#pragma once
#include <cstdint>

namespace st {

// A packed 0x00BBGGRR colour, or a system colour reference when negative.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0;
// The top byte sets the sign bit, so or-ing in an index keeps the value negative.
inline constexpr TColor clSystemColorBase = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindowText = clSystemColorBase | 0x08;
inline constexpr TColor clBtnFace = clSystemColorBase | 0x0F;
inline constexpr TColor clBtnHighlight = clSystemColorBase | 0x14;

constexpr bool IsSystemColor(TColor c) { return c < 0; }
constexpr int SystemColorIndex(TColor c) { return c & 0xFF; }

constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }
// Each channel must be 0 to 255; 256 in r would set green's lowest bit.
constexpr TColor MakeColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace st
