#include "hot_key.h"

#include <utility>

namespace st {

THotKey::THotKey(std::string atomName, const std::wstring& freedMessageName, UINT modifiers,
                 UINT key)
    : atomName_(std::move(atomName)),
      freedMessage_(RegisterWindowMessageW(freedMessageName.c_str())),
      modifiers_(modifiers),
      key_(key) {}

THotKey::~THotKey() {
  Release();
  StopWatching();
}

void THotKey::TakeIfFree(HWND wnd) {
  if (registered_ || released_) return;
  wnd_ = wnd;
  if (id_) {
    // This holder added the atom while another program held the key: its reference
    // stays, and the key is asked for again under it.
    registered_ = RegisterHotKey(wnd, static_cast<int>(id_), modifiers_, key_) != FALSE;
    return;
  }
  if (const ATOM existing = GlobalFindAtomA(atomName_.c_str())) {
    // The atom is another holder's, live or dead. The registration only succeeds when
    // no window holds the key, so a live holder keeps it. Taking over adds a reference
    // of this holder's own: at its end it gives back that one, never one that another
    // holder, live or not, counts on.
    if (RegisterHotKey(wnd, existing, modifiers_, key_)) {
      id_ = GlobalAddAtomA(atomName_.c_str());
      registered_ = true;
    }
    return;
  }
  id_ = GlobalAddAtomA(atomName_.c_str());
  registered_ = RegisterHotKey(wnd, static_cast<int>(id_), modifiers_, key_) != FALSE;
}

void THotKey::Release() noexcept {
  if (released_) return;
  // However many ways the end comes, and never taken back after.
  released_ = true;
  const bool held = std::exchange(registered_, false);
  // Only the thread that registered the key can give it back; asked from another, the
  // key stays taken until its window goes. The others are told only of a key that is
  // free, or one asking would fail and never hear again.
  const bool freed = UnregisterHotKey(wnd_, static_cast<int>(id_)) || !IsWindow(wnd_);
  GlobalDeleteAtom(static_cast<ATOM>(id_ & 0xFFFF));
  id_ = 0;
  // Posted, so that no holder's end waits on another; the first to ask gets the key.
  if (held) PostMessageW(HWND_BROADCAST, freedMessage_, freed ? 0 : GetCurrentProcessId(), 0);
  StopWatching();
}

bool THotKey::HandleMessage(HWND wnd, UINT msg, WPARAM wParam) {
  if (msg != freedMessage_ || msg == 0) return false;
  TakeIfFree(wnd);
  const DWORD holder = static_cast<DWORD>(wParam);
  if (holder != 0) TakeWhenEnded(wnd, holder);
  return true;
}

void THotKey::TakeWhenEnded(HWND wnd, DWORD holderProcessId) {
  if (!registered_ && !released_ && holderProcessId != GetCurrentProcessId()) {
    WatchHolder(wnd, holderProcessId);
  }
}

void THotKey::WatchHolder(HWND wnd, DWORD pid) {
  // One holder at a time: the latest news is the one that counts.
  StopWatching();
  UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
  if (!process) {
    // Gone already, between the news and now: ask again from the queue.
    PostMessageW(wnd, freedMessage_, 0, 0);
    return;
  }
  watcher_ = wnd;
  HANDLE wait = nullptr;
  if (RegisterWaitForSingleObject(&wait, process.get(), &HolderEnded, this, INFINITE,
                                  WT_EXECUTEONLYONCE)) {
    watchedHolder_ = std::move(process);
    wait_.reset(wait);
  }
}

void THotKey::StopWatching() noexcept {
  // Waits for a callback that is running, so that none outlives this object.
  wait_.reset();
  watchedHolder_.reset();
}

// On a pool thread: the key can only be taken on the window's own, so it is told there.
void CALLBACK THotKey::HolderEnded(void* self, BOOLEAN) {
  const auto* hotKey = static_cast<const THotKey*>(self);
  PostMessageW(hotKey->watcher_, hotKey->freedMessage_, 0, 0);
}

}  // namespace st
