/*
 * Filters typing, reads the field's text and keeps numbers within bounds. SpinParse does the
 * reading for SpinValueOf and SpinExitValue, so both agree on what counts as a number.
 */
#include "spin_rules.h"

#include <string>

#include "profile_integer.h"

namespace st {

bool SpinAcceptsChar(wchar_t c, wchar_t decimalSeparator) {
  if (c >= L'0' && c <= L'9') return true;
  if (c == L'+' || c == L'-' || c == decimalSeparator) return true;
  return c < L' ' && c != L'\r';
}

std::optional<int> SpinParse(std::wstring_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const wchar_t c : text) {
    // Refused before the cast, which could otherwise turn a wide character into an ASCII digit.
    if (c > 0x7F) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  return ParseInteger(narrow);
}

int SpinValueOf(std::wstring_view text, int minValue) {
  return SpinParse(text).value_or(minValue);
}

int SpinClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int SpinStep(int value, int delta, int lo, int hi) {
  // Summed in 64 bits, so a step up from INT_MAX reaches the clamp instead of overflowing.
  const long long next = static_cast<long long>(value) + delta;
  return static_cast<int>(next < lo ? lo : (next > hi ? hi : next));
}

std::optional<int> SpinExitValue(std::wstring_view text, int lo, int hi) {
  const std::optional<int> v = SpinParse(text);
  if (!v) return std::nullopt;
  const int clamped = SpinClamp(*v, lo, hi);
  // With bounds 1 to 255, "300" gives 255, while "20" gives nothing and the text stays.
  if (clamped == *v) return std::nullopt;
  return clamped;
}

}  // namespace st
