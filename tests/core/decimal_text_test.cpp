/*
 * Checks the conversion of signed 64-bit integers to wide decimal text, first against
 * std::to_wstring over boundary values, then against fixed strings.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace st {
namespace {

TEST(DecimalText, WritesWhatToWstringWrites) {
  // The lowest value has no positive counterpart in 64 bits, so negating it before taking its
  // digits would overflow; it is in the list together with its neighbour.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t values[] = {0,          1,          -1,          9,    10,   -10,
                                 99,         100,        127,         255,  -255, 2147483647,
                                 -2147483648LL, 4294967295LL, 1000000007, kMin, kMax, kMin + 1};
  for (const std::int64_t v : values) {
    EXPECT_EQ(DecimalText(v), std::to_wstring(static_cast<long long>(v))) << v;
  }
}

TEST(DecimalText, PlainDigitsWithALeadingMinusOnly) {
  EXPECT_EQ(DecimalText(0), L"0");
  EXPECT_EQ(DecimalText(-42), L"-42");
  EXPECT_EQ(DecimalText(1200), L"1200");
  EXPECT_EQ(DecimalText(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
}

}  // namespace
}  // namespace st
