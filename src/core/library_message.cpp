/*
 * Expands the format in one pass into a fixed buffer; once that is full, further characters are
 * dropped but arguments are still consumed in order.
 */
#include "library_message.h"

#include <charconv>

namespace st {

void FormatLibraryMessage(char* out, std::size_t size, const char* format, std::va_list args) {
  char* at = out;
  char* const last = out + size - 1;  // kept for the null character
  const auto put = [&](const char* from, const char* to) {
    while (from != to && at != last) *at++ = *from++;
  };
  for (const char* f = format; *f != '\0';) {
    if (f[0] == '%' && f[1] == 's') {
      const char* text = va_arg(args, const char*);
      if (text == nullptr) text = "(null)";
      const char* end = text;
      while (*end != '\0') ++end;
      put(text, end);
      f += 2;
    } else if (f[0] == '%' && f[1] == 'z' && f[2] == 'u') {
      char digits[24];
      // No null character is written after the digits, so result.ptr marks their end.
      const auto result = std::to_chars(digits, digits + sizeof digits, va_arg(args, std::size_t));
      put(digits, result.ptr);
      f += 3;
    } else if (f[0] == '%' && f[1] == '%') {
      put(f, f + 1);
      f += 2;
    } else {
      // A '%' that ends the format lands here, because f[1] is then the null character.
      put(f, f + 1);
      ++f;
    }
  }
  *at = '\0';
}

}  // namespace st
