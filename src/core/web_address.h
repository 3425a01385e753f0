#pragma once
#include <cstddef>
#include <string_view>

namespace st {

// Whether an address a page asked to open may be handed to the user's browser: an
// absolute http or https address with a host, and nothing that could end the address
// early where the shell puts it into the browser's registered command (spaces, quotes,
// control characters). Percent-encoded addresses, which is what a browser produces,
// always pass; so do commas, which only matter to a program that reads its own
// command line as switches.
bool IsWebAddress(std::wstring_view url) noexcept;

// The longest address handed to the shell. The shell builds the browser's command, the
// address put in for "%1", in 1024 characters, and reads the browser's registered
// command into 256: a longer address opened nothing, or overran that buffer and ended
// the program (measured under Wine). Windows' own limit for an address, 2083
// characters, is higher, so this one holds on both.
inline constexpr std::size_t kMaxWebAddressLength = 1023 - 255;

// Whether the shell can carry the address whole.
constexpr bool FitsTheShell(std::wstring_view url) noexcept {
  return url.size() <= kMaxWebAddressLength;
}

}  // namespace st
