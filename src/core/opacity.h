#pragma once
#include <cstdint>

namespace st {

// The opacities a user may pick: the dialog's field, a request's and a quick step's.
inline constexpr std::uint8_t kMinOpacity = 1, kMaxOpacity = 255;

}  // namespace st
