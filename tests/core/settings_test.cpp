/*
 * Checks how settings text becomes numbers and how colours and opacity are stored, using tables of
 * inputs and expected results. ReadIntegerText turns unusable text into the default it is given,
 * while ParseInteger reports it as an empty optional. Colours make a round trip: encoded by an
 * added offset, split into channels, then decoded. No test shares state with another.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <string>

namespace st {
namespace {

struct ReadCase {
  std::string text;
  std::int32_t expected;
};

// Every case reads with the colour's default, 10, so a fallback shows as 10.
TEST(ReadIntegerText, ParsesOrFallsBackToTheDefault) {
  const ReadCase cases[] = {
      {"0x0000FF", 255}, {"0X0000ff", 255}, {"$FF", 255},
      {"$ff", 255}, {"xFF", 255}, {"XfF", 255},
      {"12abc", 10}, {"", 10}, {"2147483648", 10},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"-2147483649", 10}, {"$FFFFFFFF", -1}, {"0xFFFFFFFF", -1},
      {"$80000000", INT32_MIN}, {" 7", 7}, {"   -7", -7},
      {"+5", 5}, {"-$10", -16}, {"-0x10", -16},
      {"0x", 10}, {"$", 10}, {"-", 10}, {"+", 10},
      {"$123456789", 10}, {"$000000001", 1}, {"7 ", 10},
      {"1.5", 10}, {"+-5", 10}, {"0", 0}, {"007", 7},
      {"$G", 10}, {"0x0x1", 10},
      // The reader's buffer keeps 2047 bytes: the tail of a longer value is cut.
      {std::string(2047, '0') + "12", 0}, {std::string(2046, '0') + "9", 9},
      {std::string(2047, '1'), 10}
  };
  for (const auto& c : cases) {
    // Some texts run past 2000 bytes, so a failure prints the first 40 bytes and the full length.
    EXPECT_EQ(ReadIntegerText(c.text, kDefaultColor), c.expected)
        << "text: \"" << c.text.substr(0, 40) << "\" (" << c.text.size() << " bytes)";
  }
}

TEST(ParseInteger, HexTakesTheBitPatternAndSignNegatesIt) {
  EXPECT_EQ(ParseInteger("$7FFFFFFF"), INT32_MAX);
  // Eight F digits are the 32-bit pattern of -1, and the minus then turns that into 1.
  EXPECT_EQ(ParseInteger("-$FFFFFFFF"), 1);
  // INT32_MIN has no positive counterpart in 32 bits, so negating it must give the same value
  // back, not a failure.
  EXPECT_EQ(ParseInteger("-$80000000"), INT32_MIN);
  EXPECT_FALSE(ParseInteger("0x").has_value());  // no "0x"→"$" below 3 characters
}

struct ColorCase {
  TColor picked;
  TColor stored;
  int red, green, blue, top;
};

// The offset is added to the whole number, not to the red byte alone: 0x0000FF + 0x0A = 0x000109,
// so red wraps to 9 and green gains 1. White carries through all three channels into the top byte.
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

TEST(Opacity, KeepsTheLowEightBits) {
  // Values wrap instead of being clamped: 300 is 256 + 44 and leaves 44, and -1 has all its bits
  // set and leaves 255.
  const std::pair<std::int64_t, int> cases[] = {{300, 44}, {256, 0}, {-1, 255},
                                                {127, 127}, {0, 0},  {255, 255},
                                                {-256, 0}, {INT32_MIN, 0}, {INT32_MAX, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(OpacityFromInteger(in), out) << in;
}

}  // namespace
}  // namespace st
