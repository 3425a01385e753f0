#include "profile_integer.h"

#include <gtest/gtest.h>

#include <string>

namespace st {
namespace {

// The fallback every case reads with, so that a fallback shows as 10.
constexpr std::int32_t kFallback = 10;

struct ReadCase {
  std::string text;
  std::int32_t expected;
};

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
    EXPECT_EQ(ReadIntegerText(c.text, kFallback), c.expected)
        << "text: \"" << c.text.substr(0, 40) << "\" (" << c.text.size() << " bytes)";
  }
}

TEST(ParseInteger, HexTakesTheBitPatternAndSignNegatesIt) {
  EXPECT_EQ(ParseInteger("$7FFFFFFF"), INT32_MAX);
  EXPECT_EQ(ParseInteger("-$FFFFFFFF"), 1);
  EXPECT_EQ(ParseInteger("-$80000000"), INT32_MIN);
  EXPECT_FALSE(ParseInteger("0x").has_value());  // no "0x"→"$" below 3 characters
}

}  // namespace
}  // namespace st
