/*
 * Reads another process's windows through Win32 queries; each call takes a fresh snapshot and
 * keeps nothing.
 */
#include "window_state.h"

#include "window_search.h"

namespace e2e {

LONG_PTR ExStyle(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_EXSTYLE); }
LONG_PTR Style(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_STYLE); }

std::optional<LayeredAttributes> GetLayered(HWND wnd) {
  LayeredAttributes a;
  // Fails for a window that is not layered or never had SetLayeredWindowAttributes called on it.
  if (!GetLayeredWindowAttributes(wnd, &a.key, &a.alpha, &a.flags)) return std::nullopt;
  return a;
}

HWND FocusOf(HWND windowOfThread) {
  // GetFocus sees only the caller's own thread, so GetGUIThreadInfo is asked; it requires cbSize
  // set beforehand.
  GUITHREADINFO info{sizeof info};
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(windowOfThread, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::wstring MessageBoxText(HWND box) {
  // The message is the static control with the most text; the other holds the icon.
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (desktop::ClassName(child) != L"Static") continue;
    std::wstring t = desktop::WindowText(child);
    // On equal lengths the earlier child wins; with no Static text the result stays empty.
    if (t.size() > text.size()) text = std::move(t);
  }
  return text;
}

}  // namespace e2e
