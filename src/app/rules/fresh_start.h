#pragma once
#include <optional>

#include "quick_request.h"

namespace st {

// What a request from the command line asks of a copy that starts because none runs:
// nothing at all when it would end the program or hide the tint; otherwise its colours,
// opacities and steps, in order, while the start itself shows the tint.
std::optional<QuickRequest> RequestForAFreshStart(const QuickRequest& request);

}  // namespace st
