#pragma once
#include <cstdint>
#include <string>

namespace st {

// A number's decimal text, as std::to_wstring writes it. std::to_wstring goes through
// the C library's wide printf, which links its floating-point formatting along.
std::wstring DecimalText(std::int64_t value);

}  // namespace st
