#include "button.h"

#include "control.h"
#include "exceptions.h"
#include "form.h"

namespace st {
namespace {

bool IsButtonWindow(HWND wnd) {
  wchar_t name[16] = {};
  return wnd && GetClassNameW(wnd, name, 16) && lstrcmpiW(name, L"Button") == 0;
}

}  // namespace

TButton::TButton(TForm& owner, const desc::Component& d)
    : TComponent(owner, d), caption_(d.caption) {}

void TButton::CreateHandle(HWND parent) {
  // Buttons side by side form one group, so arrow keys move between them and never
  // onto a control that is not a tab stop.
  const HWND first = GetWindow(parent, GW_CHILD);
  const HWND previous = first ? GetWindow(first, GW_HWNDLAST) : nullptr;
  const DWORD group = IsButtonWindow(previous) ? 0 : WS_GROUP;
  const DWORD tabStop = Description().tabStop ? WS_TABSTOP : 0;
  const RECT r = ScaledBounds(*this);
  wnd_.reset(Win32Check(CreateWindowExW(
      0, L"BUTTON", caption_.c_str(), WS_CHILD | WS_VISIBLE | tabStop | BS_PUSHBUTTON | group,
      r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(*this))), GetModuleHandleW(nullptr),
      nullptr)));
  ApplyFormFont(wnd_.get(), Owner());
}

void TButton::DpiChanged() {
  if (wnd_) FitControlToDpi(wnd_.get(), *this);
}

void TButton::Command(WORD notifyCode) {
  if (notifyCode == BN_CLICKED) Click();
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace st
