#include "settings_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "color_grid_rules.h"
#include "profile_integer.h"

namespace st {
namespace {

struct ColorCase {
  TColor picked;
  TColor stored;
  int red, green, blue, top;
};

TEST(OverlayColor, OffsetOfTenCarriesAcrossChannels) {
  const ColorCase cases[] = {
      {0x000000, 0x00000A, 10, 0, 0, 0},                              // black
      {0x0000FF, 0x000109, 9, 1, 0, 0},                               // red
      {0xFFFFFF, static_cast<TColor>(0x01000009), 9, 0, 0, 1},        // white
      {0x808080, 0x80808A, 0x8A, 0x80, 0x80, 0},                      // grey
  };
  for (const auto& c : cases) {
    const TColor stored = EncodeOverlayColor(c.picked);
    EXPECT_EQ(stored, c.stored) << std::hex << c.picked;
    EXPECT_EQ(RedOf(stored), c.red);
    EXPECT_EQ(GreenOf(stored), c.green);
    EXPECT_EQ(BlueOf(stored), c.blue);
    EXPECT_EQ((static_cast<std::uint32_t>(stored) >> 24), static_cast<std::uint32_t>(c.top));
    EXPECT_EQ(DecodeOverlayColor(stored), c.picked);
  }
  EXPECT_EQ(EncodeOverlayColor(0x000000), kDefaultColor);
  // The stored form of white is what the file will hold, in decimal.
  EXPECT_EQ(std::to_string(EncodeOverlayColor(0xFFFFFF)), "16777225");
}

// Every cell of the grid, picked and applied: the stored value is the picked colour plus
// 10 and decodes back to it; what is painted is that value unless the offset carried
// out of the red byte, and then the picked colour itself.
TEST(OverlayPaintColor, PaintsEachGridCellAsPickedWithRedRaisedByTen) {
  const struct {
    const char* name;
    TColor picked, painted;
  } cells[kGridCells] = {
      {"black", 0x000000, 0x00000A},   {"maroon", 0x000080, 0x00008A},
      {"green", 0x008000, 0x00800A},   {"olive", 0x008080, 0x00808A},
      {"navy", 0x800000, 0x80000A},    {"purple", 0x800080, 0x80008A},
      {"teal", 0x808000, 0x80800A},    {"silver", 0xC0C0C0, 0xC0C0CA},
      {"grey", 0x808080, 0x80808A},    {"red", 0x0000FF, 0x0000FF},
      {"lime", 0x00FF00, 0x00FF0A},    {"yellow", 0x00FFFF, 0x00FFFF},
      {"blue", 0xFF0000, 0xFF000A},    {"fuchsia", 0xFF00FF, 0xFF00FF},
      {"aqua", 0xFFFF00, 0xFFFF0A},    {"white", 0xFFFFFF, 0xFFFFFF},
  };
  for (int i = 0; i < kGridCells; ++i) {
    const TColor picked = cells[i].picked;
    EXPECT_EQ(kGridColors[i], picked) << cells[i].name;
    const TColor stored = EncodeOverlayColor(picked);
    SCOPED_TRACE(cells[i].name);
    EXPECT_EQ(stored, picked + 10);
    EXPECT_EQ(DecodeOverlayColor(stored), picked);
    const TColor painted = OverlayPaintColor(stored);
    EXPECT_EQ(painted, cells[i].painted) << std::hex << painted;
    // Green and blue are always the picked ones; red is the picked red plus 10, capped.
    EXPECT_EQ(GreenOf(painted), GreenOf(picked));
    EXPECT_EQ(BlueOf(painted), BlueOf(picked));
    EXPECT_EQ(RedOf(painted), std::min(RedOf(picked) + 10, 255));
    EXPECT_EQ(static_cast<std::uint32_t>(painted) >> 24, 0u);
    // The mended cells are exactly those whose offset carries out of red.
    const bool carries = RedOf(picked) + kColorOffset > 0xFF;
    EXPECT_EQ(painted != stored, carries);
  }
}

// Only the four values the grid writes where the offset carries are painted otherwise
// than stored; every other value, written by hand or by another program, is painted
// exactly as it is stored, as it always was.
TEST(OverlayPaintColor, OnlyTheFourCarriedGridValuesAreMended) {
  const struct {
    TColor stored, painted;
  } cases[] = {
      {265, 0x0000FF},                          // red
      {65545, 0x00FFFF},                        // yellow
      {16711945, 0xFF00FF},                     // fuchsia
      {16777225, 0xFFFFFF},                     // white
      {32768, 0x008000},                        // green written by hand
      {0, 0},                                   // the colour key stays the key
      {5, 5},                                   // below the offset: no picked colour
      {255, 255},                               // red written by hand
      {256, 256},                               // 246 picked: carries, but not a grid value
      {260, 260},
      {264, 264},                               // next to red's stored value
      {266, 266},
      {0x00FF00, 0x00FF00},                     // lime written by hand
      {0x123456 + 10, 0x123460},
      {0x00ABCDFA + 10, static_cast<TColor>(0x00ABCE04)},
      {static_cast<TColor>(0x01000000), static_cast<TColor>(0x01000000)},  // 0xFFFFF6 picked
      {static_cast<TColor>(0x0100000A), static_cast<TColor>(0x0100000A)},
      {clBtnFace, clBtnFace},                   // system colours are resolved elsewhere
      {-1, -1},
      {INT32_MIN, INT32_MIN},
      {INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OverlayPaintColor(c.stored), c.painted) << std::dec << c.stored;
  }
}

TEST(Opacity, KeepsTheLowEightBits) {
  const std::pair<std::int64_t, int> cases[] = {{300, 44}, {256, 0}, {-1, 255},
                                                {127, 127}, {0, 0},  {255, 255},
                                                {-256, 0}, {INT32_MIN, 0}, {INT32_MAX, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(OpacityFromInteger(in), out) << in;
}

// The quick keys step by 16 and stop at the dialog's bounds, never wrapping; an opacity
// outside them (0 from a hand-edited file) steps back inside.
TEST(Opacity, StepsBySixteenWithinOneTo255) {
  const struct {
    int from, steps, to;
  } cases[] = {{127, 1, 143},  {127, 3, 175}, {127, -1, 111}, {240, 1, 255}, {255, 1, 255},
               {250, -1, 234}, {17, -1, 1},   {16, -1, 1},    {1, -1, 1},    {1, 1, 17},
               {0, 1, 16},     {0, -1, 1},    {255, -20, 1},  {1, 20, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(StepOpacity(static_cast<std::uint8_t>(c.from), c.steps), c.to)
        << c.from << " by " << c.steps;
  }
}

// The hand-written switches go through the whole read rule: only a value that parses
// to zero turns one off; a missing, empty or malformed value leaves it on.
TEST(Switch, OnlyAParsedZeroTurnsItOff) {
  const std::pair<const char*, bool> cases[] = {
      {"0", false},  {"  0", false}, {"-0", false}, {"0x0", false}, {"$0", false},
      {"x00", false}, {"", true},    {"1", true},   {"2", true},    {"-1", true},
      {"0abc", true}, {"off", true}, {"no", true},  {"0x", true},   {"99999999999", true}};
  for (auto [raw, on] : cases) {
    EXPECT_EQ(SwitchOn(ReadIntegerText(raw, kDefaultSwitch)), on) << '"' << raw << '"';
  }
}

}  // namespace
}  // namespace st
