/*
 * Searches run on the system's window enumerations, with callbacks that receive their state
 * through the LPARAM: Collect gathers every handle, while StopAtAccepted ends the enumeration at
 * the first match. The process, class and popup lookups are predicates handed to TopWindow or
 * TopWindows. Handles are snapshots, and a window may be gone by the time a caller uses one.
 */
#include "window_search.h"

namespace desktop {
namespace {

BOOL CALLBACK Collect(HWND wnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
  return TRUE;
}

// Borrows the caller's predicate, which must live until the enumeration returns.
struct Search {
  const std::function<bool(HWND)>* accept;
  HWND found = nullptr;
};

BOOL CALLBACK StopAtAccepted(HWND wnd, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  if (!(*search->accept)(wnd)) return TRUE;
  search->found = wnd;
  return FALSE;
}

}  // namespace

std::wstring ClassName(HWND wnd) {
  // Zeroed, so a window that is already gone gives an empty name.
  wchar_t name[256] = {};
  GetClassNameW(wnd, name, 256);
  return name;
}

std::wstring WindowText(HWND wnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(wnd, text, 1024);
  return text;
}

std::string Printable(const std::wstring& text) {
  std::string out;
  // One '?' per UTF-16 unit, so a surrogate pair prints as two.
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

DWORD ProcessOf(HWND wnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  return pid;
}

std::vector<HWND> TopWindows(const std::function<bool(HWND)>& accept) {
  std::vector<HWND> all;
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&all));
  // Filters after the enumeration has ended, so the predicate sees every handle, unlike in
  // TopWindow.
  std::erase_if(all, [&](HWND w) { return !accept(w); });
  return all;
}

HWND TopWindow(const std::function<bool(HWND)>& accept) {
  Search search{&accept};
  EnumWindows(&StopAtAccepted, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForTopWindow(const std::function<bool(HWND)>& accept, Ms timeout) {
  HWND found = nullptr;
  // Each try overwrites found, so a time-out leaves it null.
  WaitUntil([&] { return (found = TopWindow(accept)) != nullptr; }, timeout);
  return found;
}

std::vector<HWND> WindowsOfProcess(DWORD pid) {
  return TopWindows([pid](HWND w) { return ProcessOf(w) == pid; });
}

HWND WindowOfProcess(DWORD pid, std::wstring_view className, bool visibleOnly) {
  return TopWindow([&](HWND w) {
    return ProcessOf(w) == pid && (!visibleOnly || IsWindowVisible(w)) &&
           ClassName(w) == className;
  });
}

std::vector<HWND> WindowsOfThread(DWORD threadId) {
  std::vector<HWND> out;
  EnumThreadWindows(threadId, &Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND VisiblePopupMenu(DWORD pid) {
  return TopWindow([pid](HWND w) {
    // #32768 is the system's window class for menus.
    return ClassName(w) == L"#32768" && IsWindowVisible(w) && (pid == 0 || ProcessOf(w) == pid);
  });
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(parent, &Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND ChildWindow(HWND parent, const std::function<bool(HWND)>& accept) {
  Search search{&accept};
  EnumChildWindows(parent, &StopAtAccepted, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace desktop
