#pragma once
// Finding windows from outside: top-level ones by what they are and whose they are,
// and the controls inside one.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wait.h"

namespace desktop {

std::wstring ClassName(HWND wnd);
std::wstring WindowText(HWND wnd);
// For a test's printed output: ASCII kept, anything else shown as '?'.
std::string Printable(const std::wstring& text);
// The process a window belongs to.
DWORD ProcessOf(HWND wnd);

// The top-level windows, front to back, that the predicate accepts.
std::vector<HWND> TopWindows(const std::function<bool(HWND)>& accept);
// The first of them; null if none.
HWND TopWindow(const std::function<bool(HWND)>& accept);
// The same, once there is one; null after the time-out.
HWND WaitForTopWindow(const std::function<bool(HWND)>& accept, Ms timeout);
// A process's top-level windows, visible or not.
std::vector<HWND> WindowsOfProcess(DWORD pid);
// The first top-level window of a process with that class, visible or, unless
// visibleOnly, not; null if none.
HWND WindowOfProcess(DWORD pid, std::wstring_view className, bool visibleOnly);
// A thread's top-level windows.
std::vector<HWND> WindowsOfThread(DWORD threadId);
// A visible popup menu of that process, or of any when pid is 0.
HWND VisiblePopupMenu(DWORD pid = 0);

// Every window inside a window, children of children too.
std::vector<HWND> ChildWindows(HWND parent);
// The first of them that the predicate accepts; null if none.
HWND ChildWindow(HWND parent, const std::function<bool(HWND)>& accept);

}  // namespace desktop
