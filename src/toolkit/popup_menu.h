#pragma once
#include <windows.h>

#include <string>

#include "component.h"
#include "unique_handle.h"

namespace st {

// One entry of a popup menu; a caption of "-" makes a separator.
class TMenuItem : public TComponent {
 public:
  TMenuItem(TForm& owner, const desc::Component& description);

  const std::wstring& Caption() const noexcept { return caption_; }
  bool IsSeparator() const noexcept { return caption_ == L"-"; }
  void Click();

  TNotifyEvent OnClick;

 private:
  std::wstring caption_;
};

// A menu that pops up at a screen point, not attached to any control. Its items are
// the owner's menu-item components named in its description, in that order.
class TPopupMenu : public TComponent {
 public:
  TPopupMenu(TForm& owner, const desc::Component& description);

  // Tracks the menu until it closes, then runs the picked item's handler, so that a
  // handler opening a modal window does not run inside the menu's own loop.
  void Popup(int x, int y);

  void DestroyHandle() override { menu_.reset(); }

 private:
  TMenuItem* ItemAt(std::size_t index) const;
  HMENU Build();

  UniqueHmenu menu_;
};

}  // namespace st
