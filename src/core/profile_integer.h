#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace st {

// The profile reader's buffer; longer values are cut to one byte less.
inline constexpr std::size_t kProfileBufferSize = 2048;

// Parses a 32-bit integer the way settings values are read: blanks, sign, decimal
// or "$"/"x"/"0x" hex of up to 8 significant digits taken as a bit pattern.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The whole read rule for one key's raw text: cut to the buffer, "0x" → "$", parse,
// and fall back to the default.
std::int32_t ReadIntegerText(std::string_view raw, std::int32_t defaultValue);

}  // namespace st
