#pragma once
#include <optional>
#include <string_view>

namespace st {

// What may be typed into a spin field: digits, signs, the user's decimal separator, and
// control characters (Backspace, the clipboard keys) except Enter.
bool SpinAcceptsChar(wchar_t c, wchar_t decimalSeparator);

// The field's text as an integer, read the way settings values are (blanks, sign, "$"
// hex); nullopt for anything else, overflow included.
std::optional<int> SpinParse(std::wstring_view text);

// The value a field shows: its number, not range-checked, or minValue when not a number.
int SpinValueOf(std::wstring_view text, int minValue);

// Bounds expected with lo <= hi.
int SpinClamp(int v, int lo, int hi);

// One step from a value, kept within the bounds whatever the value was.
int SpinStep(int value, int delta, int lo, int hi);

// What leaving the field writes back: the nearer bound for a number out of range;
// nothing for a number in range or for text that is not a number.
std::optional<int> SpinExitValue(std::wstring_view text, int lo, int hi);

}  // namespace st
