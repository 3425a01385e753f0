#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "unique_handle.h"

namespace st {

// A system-wide hotkey whose identifier is a global atom of a given name. The atom also
// tells every program on the desktop that one holder has the key, so that only the
// first registers it. The key and this holder's reference to the atom are given back
// once, at the latest when the object goes, and the other holders are told: that the
// key is free, or, when it could not be given back from the thread that asked (a crash
// on another thread whose window's thread does not answer), that it comes free when
// the holder's process ends.
class THotKey {
 public:
  // freedMessageName names the message broadcast when a holder lets the key go.
  THotKey(std::string atomName, const std::wstring& freedMessageName, UINT modifiers, UINT key);
  ~THotKey();
  THotKey(const THotKey&) = delete;
  THotKey& operator=(const THotKey&) = delete;

  // Registers the key for wnd unless this holder has it already or has given it up.
  void TakeIfFree(HWND wnd);
  void Release() noexcept;

  // The atom, zero-extended, that WM_HOTKEY carries; 0 while this holder has none.
  std::uint32_t Id() const noexcept { return id_; }
  const std::string& AtomName() const noexcept { return atomName_; }
  // True while the system has the key registered to this holder.
  bool Registered() const noexcept { return registered_; }

  // Unless this holder has the key or has given it up, it asks for it when that
  // process ends.
  void TakeWhenEnded(HWND wnd, DWORD holderProcessId);

  // Another holder let the key go, or will when its process ends (wParam names it):
  // this one asks for it now, or then. True when msg said so.
  bool HandleMessage(HWND wnd, UINT msg, WPARAM wParam);
  UINT FreedMessage() const noexcept { return freedMessage_; }

 private:
  void WatchHolder(HWND wnd, DWORD pid);
  void StopWatching() noexcept;
  static void CALLBACK HolderEnded(void* self, BOOLEAN timedOut);

  std::string atomName_;
  UINT freedMessage_;
  UINT modifiers_;
  UINT key_;
  HWND wnd_ = nullptr;
  std::uint32_t id_ = 0;
  bool registered_ = false;
  bool released_ = false;
  HWND watcher_ = nullptr;
  // A holder whose end frees the key, waited for on a pool thread. The wait is ended
  // before the process handle it waits on is closed.
  UniqueKernelHandle watchedHolder_;
  UniqueWait wait_;
};

}  // namespace st
