#include "decimal_text.h"

#include <charconv>
#include <iterator>

namespace st {

std::wstring DecimalText(std::int64_t value) {
  char digits[24];  // room for any 64-bit value and its sign
  const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return std::wstring(static_cast<const char*>(digits), end);
}

}  // namespace st
