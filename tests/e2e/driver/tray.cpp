#include "tray.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>

#include "desktop.h"

namespace e2e::tray {
namespace {

using namespace std::chrono_literals;
using desktop::WindowRect;

HWND TrayWindow() { return FindWindowW(nullptr, L"Wine System Tray"); }

HWND SettledTray() {
  const HWND tray = TrayWindow();
  if (!tray || !IsWindowVisible(tray)) return nullptr;
  // The window manager places the tray once it appears: wait until it has settled.
  RECT last = WindowRect(tray);
  for (int steady = 0, tries = 0; steady < 6 && tries < 60; ++tries) {
    desktop::Pump(50ms);
    const RECT now = WindowRect(tray);
    steady = EqualRect(&now, &last) ? steady + 1 : 0;
    last = now;
  }
  return tray;
}

// The shell's own window of the index-th icon, left to right, if it keeps one.
HWND TrayIconWindow(HWND tray, int index) {
  std::vector<HWND> icons = desktop::ChildWindows(tray);
  std::erase_if(icons, [](HWND w) {
    return !IsWindowVisible(w) || desktop::ClassName(w) != L"__winex11_tray_icon";
  });
  std::sort(icons.begin(), icons.end(),
            [](HWND a, HWND b) { return WindowRect(a).left < WindowRect(b).left; });
  return index < static_cast<int>(icons.size()) ? icons[index] : nullptr;
}

// Where the index-th icon lies now: its own window's centre, or its cell in the tray.
POINT IconPoint(HWND tray, int index, HWND icon) {
  if (icon) {
    const RECT r = WindowRect(icon);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  RECT c{};
  GetClientRect(tray, &c);
  // Icons are square cells of the tray's height, left to right.
  POINT p{c.bottom / 2 + index * c.bottom, c.bottom / 2};
  ClientToScreen(tray, &p);
  return p;
}

// TTTOOLINFOW as a process of the given pointer size lays it out: a 32-bit driver
// asking a 64-bit shell must write the shell's layout, not its own.
template <typename Pointer>
struct ToolInfoLayout {
  UINT cbSize;
  UINT uFlags;
  Pointer hwnd;
  Pointer uId;
  RECT rect;
  Pointer hinst;
  Pointer lpszText;
  Pointer lParam;
  Pointer lpReserved;
};
static_assert(sizeof(ToolInfoLayout<std::uint32_t>) == 48);
static_assert(sizeof(ToolInfoLayout<std::uint64_t>) == 72);
static_assert(sizeof(ToolInfoLayout<std::uintptr_t>) == sizeof(TTTOOLINFOW));

bool IsWow64(HANDLE process) {
  BOOL wow64 = FALSE;
  return IsWow64Process(process, &wow64) && wow64;
}

// A process is 64-bit when the system is and the process is not running under WoW64.
bool Is64BitProcess(HANDLE process) {
  const bool system64 = sizeof(void*) == 8 || IsWow64(GetCurrentProcess());
  return system64 && !IsWow64(process);
}

template <typename Pointer>
bool AskToolText(HWND tip, LRESULT index, HANDLE process, char* remote, size_t textOffset) {
  ToolInfoLayout<Pointer> info{};
  info.cbSize = sizeof info;
  info.lpszText = static_cast<Pointer>(reinterpret_cast<std::uintptr_t>(remote + textOffset));
  const wchar_t none = 0;
  WriteProcessMemory(process, remote + textOffset, &none, sizeof none, nullptr);
  WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
  return SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(remote)) != 0;
}

}  // namespace

std::optional<POINT> IconCentre(int index) {
  const HWND tray = SettledTray();
  if (!tray) return std::nullopt;
  return IconPoint(tray, index, TrayIconWindow(tray, index));
}

std::optional<POINT> IconUnderPointer(int index) {
  const HWND tray = SettledTray();
  if (!tray) return std::nullopt;
  // The window manager may still move the tray after it seemed settled: the place is
  // taken again until the icon's own window is what lies there.
  POINT at{};
  desktop::WaitUntil([&] {
    const HWND icon = TrayIconWindow(tray, index);
    at = IconPoint(tray, index, icon);
    return !icon || WindowFromPoint(at) == icon;
  }, 3s);
  return at;
}

bool DoubleClickIcon(int index) {
  const auto at = IconUnderPointer(index);
  if (!at) return false;
  desktop::DoubleClick(at->x, at->y);
  return true;
}

bool HasIcon(HWND owner) {
  // Modifying nothing succeeds exactly when the shell knows the icon.
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
  nid.hWnd = owner;
  nid.uID = 0;
  nid.uFlags = 0;
  return Shell_NotifyIconW(NIM_MODIFY, &nid) != FALSE;
}

std::vector<std::wstring> Tips() {
  std::vector<std::wstring> tips;
  const HWND tray = TrayWindow();
  if (!tray) return tips;
  const DWORD shell = desktop::ProcessOf(tray);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                         PROCESS_QUERY_LIMITED_INFORMATION,
                                     FALSE, shell);
  if (!process) return tips;
  const bool shell64 = Is64BitProcess(process);
  // The tooltips copy into the shell's own memory, so the request lives there too; a
  // 64-bit shell's addresses here stay below 4 GB, as VirtualAllocEx gives a 32-bit caller.
  constexpr size_t kTextOffset = 512;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  const std::vector<HWND> shellTips = desktop::TopWindows([&](HWND w) {
    return remote && desktop::ClassName(w) == L"tooltips_class32" && desktop::ProcessOf(w) == shell;
  });
  for (HWND tip : shellTips) {
    const LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const bool answered =
          shell64 ? AskToolText<std::uint64_t>(tip, i, process, remote, kTextOffset)
                  : AskToolText<std::uint32_t>(tip, i, process, remote, kTextOffset);
      if (!answered) continue;
      wchar_t text[80] = {};
      ReadProcessMemory(process, remote + kTextOffset, text, sizeof text - sizeof(wchar_t), nullptr);
      tips.emplace_back(text);
    }
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return tips;
}

HWND OpenMenu(int index, POINT* pressedAt) {
  const auto icon = IconUnderPointer(index);
  if (!icon) return nullptr;
  if (pressedAt) *pressedAt = *icon;
  desktop::MoveMouse(icon->x + 40, icon->y + 40);
  desktop::Click(icon->x, icon->y, true);
  HWND menu = nullptr;
  desktop::WaitUntil([&] { return (menu = desktop::VisiblePopupMenu()) != nullptr; }, 3s);
  if (menu) {
    const RECT r = WindowRect(menu);
    desktop::MoveMouse(r.right + 60, r.top);
  }
  return menu;
}

}  // namespace e2e::tray
