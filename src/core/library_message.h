#pragma once
#include <cstdarg>
#include <cstddef>

namespace st {

// Writes the standard library's out-of-range message: its format knows only %s, %zu and
// %%, as the library's own formatter does; anything else is copied as it stands. The text
// is cut to fit `size` (which must not be 0) and always ends with a null character.
void FormatLibraryMessage(char* out, std::size_t size, const char* format, std::va_list args);

}  // namespace st
