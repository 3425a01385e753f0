/*
 * Opens one window to one message through a function looked up at run time.
 */
#include "message_filter.h"

#include "running_windows.h"

namespace st {

bool AllowMessageFromLowerIntegrity(HWND wnd, UINT message) noexcept {
  using ChangeFilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  // Looked up once, on the first call; a null result is kept too.
  static const auto change =
      RuntimeFunctionOf<ChangeFilterFn>(pe::RuntimeFunction::ChangeWindowMessageFilterEx);
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  return change && wnd && message && change(wnd, message, kAllow, nullptr) != FALSE;
}

}  // namespace st
