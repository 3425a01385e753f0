#include "failure_snapshot.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "desktop.h"

namespace testing_support {
namespace {

std::string Describe(HWND w) {
  if (!w) return "none";
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  const RECT r = desktop::WindowRect(w);
  const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
  // A crash report or a message box says in its title what it is.
  const std::string title = desktop::Printable(desktop::WindowText(w)).substr(0, 60);
  char line[320];
  std::snprintf(line, sizeof line, "%p %s \"%s\" pid %lu (%ld,%ld)-(%ld,%ld)%s%s%s%s",
                static_cast<void*>(w), desktop::Printable(desktop::ClassName(w)).c_str(),
                title.c_str(), pid, r.left, r.top, r.right, r.bottom,
                IsWindowVisible(w) ? " visible" : " hidden", IsWindowEnabled(w) ? "" : " disabled",
                ex & WS_EX_TOPMOST ? " topmost" : "", ex & WS_EX_TRANSPARENT ? " click-through" : "");
  return line;
}

bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Registering the chord succeeds only while no window holds it; given back at once.
bool HotKeyHeld() {
  constexpr int kProbeId = 0xBFF0;
  if (!RegisterHotKey(nullptr, kProbeId, MOD_ALT | MOD_CONTROL, 'R')) return true;
  UnregisterHotKey(nullptr, kProbeId);
  return false;
}

// The program's own windows, and any dialog (an installer's wizard), are listed hidden
// too: whether one exists unseen matters.
bool IsListedHidden(const std::wstring& cls) {
  return cls == L"TForm1" || cls == L"TfrmOptions" || cls == L"TForm3" || cls == L"TApplication" ||
         cls == L"#32770";
}

}  // namespace

void FailureSnapshot::OnTestPartResult(const testing::TestPartResult& result) {
  if (!result.failed() || printed_) return;
  printed_ = true;
  POINT cursor{};
  GetCursorPos(&cursor);
  std::printf("-- desktop at the first failure --\n");
  std::printf("cursor (%ld,%ld) over %s\n", cursor.x, cursor.y, Describe(WindowFromPoint(cursor)).c_str());
  std::printf("foreground %s\n", Describe(GetForegroundWindow()).c_str());
  std::printf("keys down:%s%s%s%s\n", Down(VK_CONTROL) ? " ctrl" : "", Down(VK_MENU) ? " alt" : "",
              Down(VK_SHIFT) ? " shift" : "", Down(VK_LBUTTON) ? " left-button" : "");
  std::printf("Ctrl+Alt+R %s\n", HotKeyHeld() ? "is held by a window" : "is free");
  std::printf("top-level windows, visible, the program's or dialogs, front first:\n");
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (IsWindowVisible(w) || IsListedHidden(desktop::ClassName(w))) {
      std::printf("  %s\n", Describe(w).c_str());
    }
  }
  std::fflush(stdout);
}

}  // namespace testing_support
