/*
 * Reads a settings value as a 32-bit integer. ReadIntegerText cuts the raw text and rewrites a
 * leading "0x", then ParseInteger takes blanks, sign, prefix and digits in that order, and a
 * failure turns into the caller's default.
 */
#include "profile_integer.h"

#include <string>

namespace st {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a lone sign or a bare prefix has no digits and is no number.
  if (i == s.size()) return std::nullopt;

  std::uint64_t value = 0;
  if (hex) {
    int significant = 0;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return std::nullopt;
      // Leading zeros do not count, so "$0000000012" is 18 while nine significant digits are
      // refused.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return std::nullopt;
      value = (value << 4) | static_cast<unsigned>(d);
    }
    auto pattern = static_cast<std::uint32_t>(value);
    // Negating the unsigned pattern wraps instead of overflowing; "$FFFFFFFF" is -1 and
    // "-$FFFFFFFF" is 1.
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
  }

  // "-2147483648" fits but "2147483648" does not. Checking after each digit also keeps the 64-bit
  // value from overflowing.
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(s[i] - '0');
    if (value > limit) return std::nullopt;
  }
  const auto magnitude = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::int32_t ReadIntegerText(std::string_view raw, std::int32_t defaultValue) {
  // Text past 2047 characters is dropped, and what remains is parsed as if it were whole.
  const std::string_view text = raw.substr(0, kProfileBufferSize - 1);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string dollar("$");
    dollar.append(text.substr(2));
    return ParseInteger(dollar).value_or(defaultValue);
  }
  return ParseInteger(text).value_or(defaultValue);
}

}  // namespace st
