/*
 * Keeps several hotkeys under one release message and passes taking, releasing and watching on to
 * each in the order added. A press runs the handlers whose atom matches.
 */
#include "hot_keys.h"

namespace st {

THotKeys::THotKeys(std::wstring freedMessageName)
    : freedMessageName_(std::move(freedMessageName)),
      freedMessage_(RegisterWindowMessageW(freedMessageName_.c_str())) {}

void THotKeys::Add(std::string atomName, UINT modifiers, UINT key, std::function<void()> onPress) {
  entries_.push_back(
      {std::make_unique<THotKey>(std::move(atomName), freedMessageName_, modifiers, key),
       std::move(onPress)});
}

void THotKeys::TakeIfFree(HWND wnd) {
  for (const Entry& e : entries_) e.key->TakeIfFree(wnd);
}

void THotKeys::Release() noexcept {
  for (const Entry& e : entries_) e.key->Release();
}

void THotKeys::TakeWhenEnded(HWND wnd, DWORD holderProcessId) {
  for (const Entry& e : entries_) e.key->TakeWhenEnded(wnd, holderProcessId);
}

bool THotKeys::HandleMessage(HWND wnd, UINT msg, WPARAM wParam) {
  // The call stands left of the ||, so one key's success does not keep the later ones from being
  // asked.
  bool handled = false;
  // Each key asks: the one freed is not named.
  for (const Entry& e : entries_) handled = e.key->HandleMessage(wnd, msg, wParam) || handled;
  return handled;
}

void THotKeys::Press(WPARAM id) const {
  for (const Entry& e : entries_) {
    // An Id of 0 means no atom, so such a key never matches.
    if (e.key->Id() != 0 && e.key->Id() == id && e.onPress) e.onPress();
  }
}

bool THotKeys::Holds(std::string_view atomName) const noexcept {
  for (const Entry& e : entries_) {
    // The first entry of that name decides.
    if (e.key->AtomName() == atomName) return e.key->Registered();
  }
  return false;
}

}  // namespace st
