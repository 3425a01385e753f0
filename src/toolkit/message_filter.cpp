#include "message_filter.h"

namespace st {

bool AllowMessageFromLowerIntegrity(HWND wnd, UINT message) noexcept {
  // Looked up rather than imported: Windows Vista and earlier lack it.
  using ChangeFilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  static const auto change = reinterpret_cast<ChangeFilterFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  return change && wnd && message && change(wnd, message, kAllow, nullptr) != FALSE;
}

}  // namespace st
