#include "message_box.h"

#include "unique_handle.h"

namespace st {
namespace {

// MB_TOPMOST alone is not honoured everywhere (Wine leaves the box among the ordinary
// windows): the box is made topmost as it is first activated.
LRESULT CALLBACK RaiseBoxOnActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND wnd = reinterpret_cast<HWND>(wParam);
    wchar_t name[8]{};
    if (GetClassNameW(wnd, name, 8) && lstrcmpW(name, L"#32770") == 0 &&
        !(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
      SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int TopmostMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // Without the hook the box still shows, as the system places it.
  const UniqueHook hook(
      SetWindowsHookExW(WH_CBT, &RaiseBoxOnActivation, nullptr, GetCurrentThreadId()));
  return MessageBoxW(owner, text, caption, type | MB_TOPMOST | MB_SETFOREGROUND);
}

}  // namespace st
