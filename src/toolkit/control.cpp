/*
 * Gives child controls their identifier, place and font, all worked out from the component's
 * description and its form's current scale and font.
 */
#include "control.h"

#include <algorithm>

#include "form.h"

namespace st {
namespace {

constexpr int kFirstControlId = 100;

}  // namespace

int ControlIdOf(const TComponent& component) {
  const auto& all = component.Owner().Components();
  const auto it = std::find(all.begin(), all.end(), &component);
  // The third component in the owner's list gets 100 + 2 = 102, so the number depends on the
  // list's order when asked.
  return kFirstControlId + static_cast<int>(it - all.begin());
}

RECT ScaledBounds(const TComponent& component) {
  const desc::Component& d = component.Description();
  const TForm& form = component.Owner();
  const int left = form.Scale(d.left), top = form.Scale(d.top);
  // Size is scaled apart from position, so controls of equal width stay equal whatever their left
  // edge rounds to.
  return {left, top, left + form.Scale(d.width), top + form.Scale(d.height)};
}

void FitControlToDpi(HWND control, const TComponent& component) {
  const RECT r = ScaledBounds(component);
  SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(component.Owner().Font()), TRUE);
  InvalidateRect(control, nullptr, TRUE);
}

void ApplyFormFont(HWND control, const TForm& form) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}

}  // namespace st
