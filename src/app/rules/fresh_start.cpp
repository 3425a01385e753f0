/*
 * Turns a request into what a starting copy may still apply: a first pass can reject it whole, a
 * second drops the steps about visibility.
 */
#include "fresh_start.h"

#include <algorithm>
#include <iterator>

namespace st {

std::optional<QuickRequest> RequestForAFreshStart(const QuickRequest& request) {
  const auto endsOrHides = [](const QuickStep& s) {
    return s.action == QuickAction::Exit || s.action == QuickAction::Hide;
  };
  if (std::any_of(request.begin(), request.end(), endsOrHides)) return std::nullopt;
  QuickRequest kept;
  std::copy_if(request.begin(), request.end(), std::back_inserter(kept), [](const QuickStep& s) {
    return s.action != QuickAction::Toggle && s.action != QuickAction::Show;
  });
  // Empty rather than null when the request held only Toggle or Show steps, or no step.
  return kept;
}

}  // namespace st
