#pragma once
#include <string_view>

namespace st {

// Whether an address a page asked to open may be handed to the user's browser: an
// absolute http or https address with a host, and nothing that could end the address
// early on a command line (spaces, quotes, control characters). Percent-encoded
// addresses, which is what a browser produces, always pass.
bool IsWebAddress(std::wstring_view url) noexcept;

}  // namespace st
