#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hot_key.h"

namespace st {

// A holder's hotkeys, each through a global atom of its own and each with what its
// press does. They are taken, given back and told of a freed key together; all share
// one "freed" message.
class THotKeys {
 public:
  explicit THotKeys(std::wstring freedMessageName);

  void Add(std::string atomName, UINT modifiers, UINT key, std::function<void()> onPress);

  // Each key this holder does not have yet and has not given up.
  void TakeIfFree(HWND wnd);
  void Release() noexcept;
  // Each key this holder lacks is taken when that process ends, by any means.
  void TakeWhenEnded(HWND wnd, DWORD holderProcessId);
  // The "freed" message; true when msg was it.
  bool HandleMessage(HWND wnd, UINT msg, WPARAM wParam);
  // What WM_HOTKEY's identifier names: that key's press runs.
  void Press(WPARAM id) const;
  UINT FreedMessage() const noexcept { return freedMessage_; }
  // Whether the key of that atom is registered to this holder now.
  bool Holds(std::string_view atomName) const noexcept;

 private:
  struct Entry {
    std::unique_ptr<THotKey> key;
    std::function<void()> onPress;
  };
  std::wstring freedMessageName_;
  UINT freedMessage_;
  std::vector<Entry> entries_;
};

}  // namespace st
