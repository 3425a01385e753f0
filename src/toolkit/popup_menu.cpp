#include "popup_menu.h"

#include "application.h"
#include "exceptions.h"
#include "form.h"

namespace st {

TMenuItem::TMenuItem(TForm& owner, const desc::Component& d)
    : TComponent(owner, d), caption_(d.caption) {}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TForm& owner, const desc::Component& d) : TComponent(owner, d) {}

TMenuItem* TPopupMenu::ItemAt(std::size_t index) const {
  const std::string_view name = Description().items[index];
  for (TComponent* c : Owner().Components()) {
    if (c->Name() == name) return dynamic_cast<TMenuItem*>(c);
  }
  return nullptr;
}

HMENU TPopupMenu::Build() {
  if (menu_) return menu_.get();
  UniqueHmenu menu(CreatePopupMenu());
  Win32Check(menu.get() != nullptr);
  const auto& items = Description().items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TMenuItem* item = ItemAt(i);
    if (!item) continue;
    // Command ids start at 1: TrackPopupMenu returns 0 when nothing was picked.
    const BOOL ok = item->IsSeparator()
                        ? AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr)
                        : AppendMenuW(menu.get(), MF_STRING, i + 1, item->Caption().c_str());
    Win32Check(ok);
  }
  menu_ = std::move(menu);
  return menu_.get();
}

void TPopupMenu::Popup(int x, int y) {
  const HMENU menu = Build();
  const HWND owner = Owner().Handle();
  // Without the foreground the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  UINT picked;
  {
    const TApplication::MenuLoop loop;
    picked = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD |
                                   TPM_NONOTIFY,
                         x, y, owner, nullptr));
  }
  // Lets the menu's loop see that it has ended before the next menu opens.
  PostMessageW(owner, WM_NULL, 0, 0);
  if (picked == 0) return;
  if (TMenuItem* item = ItemAt(picked - 1)) item->Click();
}

}  // namespace st
