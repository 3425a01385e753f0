#pragma once
#include <windows.h>

#include "component.h"

namespace st {

// The identifier of a component's child window: above those the dialog manager gives
// a meaning to (IDOK, IDCANCEL...), so Enter or Esc never reach a control by number.
int ControlIdOf(const TComponent& component);

// The client rectangle a component's description asks for, scaled from 96 dpi to its
// form's DPI.
RECT ScaledBounds(const TComponent& component);

// A control's window placed and lettered again for its form's DPI.
void FitControlToDpi(HWND control, const TComponent& component);

// The form's font on a child control, as every control of a form shows it.
void ApplyFormFont(HWND control, const TForm& form);

}  // namespace st
