/*
 * Wraps the system's drop-down list while keeping the items and the selected index itself, so both
 * can be set before the window exists and outlast it. Fill copies that state into the window;
 * Command copies the user's choice back and then raises OnChange.
 */
#include "combo_box.h"

#include "control.h"
#include "exceptions.h"
#include "form.h"

namespace st {

TComboBox::TComboBox(TForm& owner, const desc::Component& d) : TComponent(owner, d) {}

void TComboBox::CreateHandle(HWND parent) {
  // The description's height is the list's when it drops down.
  const RECT r = ScaledBounds(*this);
  wnd_.reset(Win32Check(
      CreateWindowExW(0, L"COMBOBOX", L"",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST,
                      r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(*this))),
                      GetModuleHandleW(nullptr), nullptr)));
  ApplyFormFont(wnd_.get(), Owner());
  Fill();
}

void TComboBox::Fill() {
  if (!wnd_) return;
  SendMessageW(wnd_.get(), CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items_) {
    SendMessageW(wnd_.get(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // The reset dropped the selection, so it is set again; -1 tells the list to select nothing.
  SendMessageW(wnd_.get(), CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TComboBox::SetItems(std::vector<std::wstring> items) {
  items_ = std::move(items);
  // With index 3 and three new items, 3 >= 3 gives -1. A lower index stays, even if it now names
  // another item.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Fill();
}

int TComboBox::ItemIndex() const noexcept { return itemIndex_; }

void TComboBox::SetItemIndex(int index) {
  itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so a change from code does not raise OnChange.
  if (wnd_) SendMessageW(wnd_.get(), CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TComboBox::DpiChanged() {
  if (wnd_) FitControlToDpi(wnd_.get(), *this);
}

void TComboBox::Command(WORD notifyCode) {
  if (notifyCode != CBN_SELCHANGE || !wnd_) return;
  itemIndex_ = static_cast<int>(SendMessageW(wnd_.get(), CB_GETCURSEL, 0, 0));
  if (OnChange) OnChange(this);
}

}  // namespace st
