#include "control.h"

#include <algorithm>

#include "form.h"
#include "graphics.h"

namespace st {
namespace {

constexpr int kFirstControlId = 100;

}  // namespace

int ControlIdOf(const TComponent& component) {
  const auto& all = component.Owner().Components();
  const auto it = std::find(all.begin(), all.end(), &component);
  return kFirstControlId + static_cast<int>(it - all.begin());
}

RECT ScaledBounds(const desc::Component& d) {
  const int left = Scale(d.left), top = Scale(d.top);
  return {left, top, left + Scale(d.width), top + Scale(d.height)};
}

void ApplyFormFont(HWND control, const TForm& form) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}

}  // namespace st
