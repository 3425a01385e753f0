/*
 * Pins down the rules of a numeric spin box as plain functions, without a window. The rules follow
 * the text through an edit: which characters may be typed, what number the text stands for, how a
 * step changes it, and what replaces it when the field is left. Parsing does no range checking, so
 * text such as 300 is a valid number until a clamp, a step or the exit rule applies the bounds.
 */
#include "spin_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace st {
namespace {

// Makes wide text printable in a narrow failure message; anything outside ASCII becomes a question
// mark, so two different texts can look alike there.
std::string Show(std::wstring_view text) {
  std::string s;
  for (const wchar_t c : text) s += c < 0x80 ? static_cast<char>(c) : '?';
  return s;
}

struct CharCase {
  wchar_t c;
  wchar_t separator;
  bool accepted;
};

TEST(SpinAcceptsChar, DigitsSignsTheSeparatorAndEditingKeysOnly) {
  const CharCase cases[] = {
      {L'0', L'.', true},    {L'5', L'.', true},   {L'9', L'.', true},
      {L'+', L'.', true},    {L'-', L'.', true},   {L'.', L'.', true},
      {L',', L',', true},    {L',', L'.', false},  {L'.', L',', false},
      // Backspace, Ctrl+V, Ctrl+C
      {L'\b', L'.', true},   {0x16, L'.', true},   {0x03, L'.', true},
      {0x18, L'.', true},    {0x1A, L'.', true},   {0x01, L'.', true},   // Ctrl+X, Ctrl+Z, Ctrl+A
      {0x1B, L'.', true},    {L'\t', L'.', true},
      {L'\r', L'.', false},  {L'\r', L'\r', true}, {0x7F, L'.', false},  // Enter; Ctrl+Backspace
      {L'a', L'.', false},   {L'Z', L'.', false},  {L'x', L'.', false},
      {L'$', L'.', false},   {L' ', L'.', false},  {L'/', L'.', false},
      {L':', L'.', false},   {L'e', L'.', false},  {0xFF15, L'.', false},  // fullwidth 5
      {0x4E00, L'.', false},
  };
  // Enter is refused under the '.' separator but accepted when it is itself the separator, so the
  // separator match has to win over the refusal of that key.
  for (const auto& c : cases) {
    EXPECT_EQ(SpinAcceptsChar(c.c, c.separator), c.accepted)
        << "char " << static_cast<int>(c.c) << " with separator '"
        << static_cast<char>(c.separator) << "'";
  }
}

struct ParseCase {
  std::wstring text;
  // Empty means "not a number" for SpinParse, but "leave the text as it is" for SpinExitValue.
  std::optional<int> value;
};

TEST(SpinParse, ReadsIntegerTextOnly) {
  const ParseCase cases[] = {
      {L"", std::nullopt},          {L"abc", std::nullopt},     {L"+5", 5},
      {L"-3", -3},                  {L"300", 300},              {L"12a", std::nullopt},
      {L"127", 127},                {L"0", 0},                  {L"007", 7},
      {L"2147483647", INT_MAX},     {L"2147483648", std::nullopt},
      {L"-2147483648", INT_MIN},    {L"-2147483649", std::nullopt},
      {L"99999999999", std::nullopt}, {L"+", std::nullopt},     {L"-", std::nullopt},
      {L"+-1", std::nullopt},       {L"1.5", std::nullopt},     {L"1,5", std::nullopt},
      {L" 7", 7},                   {L"7 ", std::nullopt},      {L"$FF", 255},
      {L"\xFF11\xFF12", std::nullopt},                            // fullwidth digits
      {L"1\x4E00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SpinParse(c.text), c.value) << '"' << Show(c.text) << '"';
}

TEST(SpinValueOf, FallsBackToTheMinimumWithoutRangeChecking) {
  const ParseCase cases[] = {
      {L"", 1},    {L"abc", 1},   {L"12a", 1},  {L"99999999999", 1},
      {L"0", 0},   {L"-3", -3},   {L"300", 300}, {L"127", 127},
  };
  // The 1 passed here replaces only text that does not parse. 0 and 300 come back unchanged,
  // although later tests use bounds of 1 to 255.
  for (const auto& c : cases) EXPECT_EQ(SpinValueOf(c.text, 1), c.value) << Show(c.text);
  EXPECT_EQ(SpinValueOf(L"x", 17), 17);
}

TEST(SpinClampAndStep, StayWithinTheBounds) {
  const struct {
    int v, clamped;
  } clamps[] = {{INT_MIN, 1}, {-3, 1}, {0, 1}, {1, 1}, {127, 127}, {255, 255}, {256, 255},
                {INT_MAX, 255}};
  for (const auto& c : clamps) EXPECT_EQ(SpinClamp(c.v, 1, 255), c.clamped) << c.v;

  // The delta is added first and the sum is clamped: 300 - 1 = 299 gives 255, where clamping first
  // would give 254. The INT_MAX and INT_MIN rows require that the addition not overflow an int.
  const struct {
    int v, delta, next;
  } steps[] = {{127, 1, 128}, {127, -1, 126}, {255, 1, 255}, {254, 1, 255}, {1, -1, 1},
               {2, -1, 1},    {300, -1, 255}, {300, 1, 255}, {0, 1, 1},     {-50, -1, 1},
               {INT_MAX, 1, 255}, {INT_MIN, -1, 1}};
  for (const auto& s : steps) {
    EXPECT_EQ(SpinStep(s.v, s.delta, 1, 255), s.next) << s.v << " + " << s.delta;
  }
}

// Only text that parses to a number outside the bounds gets a replacement. 99999999999 is too
// large to parse, so it counts as "not a number" and stays, while 2147483647 still parses and
// becomes 255.
TEST(SpinExitValue, PullsNumbersToTheNearerBoundAndLeavesTheRestAlone) {
  const ParseCase cases[] = {
      {L"300", 255},          {L"256", 255},          {L"0", 1},
      {L"-5", 1},             {L"2147483647", 255},   {L"1", std::nullopt},
      {L"255", std::nullopt}, {L"127", std::nullopt}, {L"", std::nullopt},
      {L"abc", std::nullopt}, {L"12a", std::nullopt}, {L"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SpinExitValue(c.text, 1, 255), c.value) << Show(c.text);
}

}  // namespace
}  // namespace st
