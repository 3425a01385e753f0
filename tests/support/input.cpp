#include "input.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "screen.h"
#include "wait.h"

namespace desktop {
namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

void PressKeys(std::initializer_list<WORD> chord) {
  std::vector<INPUT> down, up;
  for (WORD vk : chord) down.push_back(KeyInput(vk, false));
  for (auto it = std::rbegin(chord); it != std::rend(chord); ++it) up.push_back(KeyInput(*it, true));
  // When a Wine window takes the X focus, Wine lets go of every modifier that X holds
  // up, as injected ones are: a chord cut in two that way reaches no one as a chord.
  // The keys before the last, still down after it went down, prove it was whole. (The
  // last is not asked: a hotkey's key may never count as down.)
  for (int attempt = 0; attempt < 3; ++attempt) {
    SendInput(static_cast<UINT>(down.size()), down.data(), sizeof(INPUT));
    const bool whole = std::all_of(chord.begin(), chord.end() - 1,
                                   [](WORD vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; });
    SendInput(static_cast<UINT>(up.size()), up.data(), sizeof(INPUT));
    Pump(50ms);
    if (whole) return;
  }
}

void PressKey(WORD vk) { PressKeys({vk}); }

void TypeText(std::wstring_view text) {
  for (wchar_t ch : text) {
    const SHORT vk = VkKeyScanW(ch);
    if (vk != -1 && !(vk & 0x0600)) {
      // Real key strokes, so that the receiver sees virtual keys as from a keyboard.
      if (vk & 0x0100) {
        PressKeys({VK_SHIFT, LOBYTE(vk)});
      } else {
        PressKey(LOBYTE(vk));
      }
      continue;
    }
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(20ms);
  }
}

void MoveMouse(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  in.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pump(30ms);
}

bool MovePointerTo(int x, int y) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Only SetCursorPos warps X's pointer, and only to a place that differs from
    // Wine's record: come from beside.
    MoveMouse(x + 1, y);
    SetCursorPos(x, y);
    // Wine asks X where the pointer is once its own record is 100 ms old.
    Pump(150ms);
    POINT now{};
    if (GetCursorPos(&now) && now.x == x && now.y == y) return true;
  }
  return false;
}

void Click(int x, int y, bool right) {
  MoveMouse(x, y);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  Pump(50ms);
}

void DoubleClick(int x, int y) {
  MoveMouse(x, y);
  INPUT in[4]{};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_MOUSE;
    in[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
  }
  SendInput(4, in, sizeof(INPUT));
  Pump(100ms);
}

void SendMouse(DWORD flags, int data) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  in.mi.mouseData = static_cast<DWORD>(data);
  SendInput(1, &in, sizeof in);
  Pump(50ms);
}

void ClickOn(HWND target, const std::function<POINT()>& where) {
  // A window that has just appeared may still be placed by the window manager: the
  // point is taken again until the target is what lies there, as a user aims at it.
  POINT at = where();
  WaitUntil([&] {
    at = where();
    const HWND hit = WindowFromPoint(at);
    return hit == target || IsChild(target, hit);
  }, 2s);
  Click(at.x, at.y);
}

void ClickCentre(HWND wnd) {
  ClickOn(wnd, [wnd] {
    const RECT r = WindowRect(wnd);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  });
}

}  // namespace desktop
