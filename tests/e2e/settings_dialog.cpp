/*
 * Finds the settings dialog of a running copy by window class, sorts its child windows into the
 * controls the tests use, and works them through input, messages and screen pixels.
 * WaitForSettingsDialog fills the handles that the SettingsDialog methods rely on, so it comes
 * first. Clicking a cell and reading the picked one share the geometry in Cell. The last two
 * helpers use the same pieces to tell which copy answers the hotkey.
 */
#include "settings_dialog.h"

#include <vector>

#include <gtest/gtest.h>

namespace e2e {
namespace {

BOOL CALLBACK CollectChild(HWND w, LPARAM lp) {
  // lp carries the caller's vector, which is safe to fill because EnumChildWindows returns only
  // after the last callback.
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

bool IsGridLike(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r.right == r.bottom && r.right >= 64;
}

}  // namespace

std::optional<SettingsDialog> WaitForSettingsDialog(const Program& app, Ms timeout) {
  HWND wnd = nullptr;
  if (!WaitUntil([&] { return (wnd = VisibleWindowOfClass(app, L"TfrmOptions")) != nullptr; },
                 timeout)) {
    return std::nullopt;
  }
  SettingsDialog d{.wnd = wnd};
  std::vector<HWND> children;
  EnumChildWindows(wnd, &CollectChild, reinterpret_cast<LPARAM>(&children));
  // A control that matches nothing leaves its handle null, and the last match wins. The grid is
  // recognised by shape, so it is tried after the known classes.
  for (HWND c : children) {
    const std::wstring cls = ClassName(c);
    if (cls == L"Edit") {
      d.spin = c;
    } else if (cls == L"Button" && WindowText(c) == L"应用") {
      d.apply = c;
    } else if (cls == L"Button" && WindowText(c) == L"Tarvelo") {
      d.tarvelo = c;
    } else if (cls != L"Button" && IsGridLike(c)) {
      d.grid = c;
    }
  }
  return d;
}

int CountSettingsDialogs(const Program& app) {
  int n = 0;
  for (HWND w : app.TopLevelWindows()) n += ClassName(w) == L"TfrmOptions";
  return n;
}

RECT SettingsDialog::Cell(int index) const {
  const RECT g = ClientRectOnScreen(grid);
  // Four by four, counted row by row: in a 200-pixel grid, index 6 is column 2, row 1, so its cell
  // starts 100 right and 50 down.
  const int w = (g.right - g.left) / 4, h = (g.bottom - g.top) / 4;
  const int left = g.left + (index % 4) * w, top = g.top + (index / 4) * h;
  return {left, top, left + w, top + h};
}

void SettingsDialog::ClickCell(int index) const {
  ClickOn(grid, [&] {
    const RECT c = Cell(index);
    return POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  });
}

int SettingsDialog::PickedCell() const {
  int picked = -1;
  for (int i = 0; i < 16; ++i) {
    RECT c = Cell(i);
    // Trims the frame, so the first pixel captured is the cell's fill.
    InflateRect(&c, -3, -3);
    const std::vector<COLORREF> pixels = CaptureScreen(c);
    // A plain cell is one colour inside its frame; the picked one carries its text.
    const COLORREF fill = pixels.front();
    int marked = 0;
    for (COLORREF p : pixels) marked += p != fill;
    // Up to four differing pixels are tolerated as noise.
    if (marked > 4) {
      if (picked != -1) return -2;  // more than one looks picked
      picked = i;
    }
  }
  return picked;
}

std::wstring SettingsDialog::SpinText() const {
  // GetWindowText does not ask another process's edit for its text.
  wchar_t text[64] = {};
  SendMessageW(spin, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
  return text;
}

void SettingsDialog::ReplaceSpinText(std::wstring_view text) const {
  // 0 to -1 selects everything, so typing replaces it; empty text types nothing and needs
  // Backspace to delete the selection.
  SendMessageW(spin, EM_SETSEL, 0, -1);
  if (text.empty()) {
    PressKey(VK_BACK);
  } else {
    TypeText(text);
  }
}

void CloseSettingsDialog(const Program& app) {
  if (HWND d = VisibleWindowOfClass(app, L"TfrmOptions")) {
    PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitUntil([&] { return !VisibleWindowOfClass(app, L"TfrmOptions"); }, 3s);
  }
}

void ExpectASecondCopyGetsNoHotKey(const Program& first) {
  {
    Program second;
    ASSERT_NE(second.WaitForOverlay(), nullptr);
    PressHotKey();
    EXPECT_TRUE(WaitForSettingsDialog(first));
    // Gives a wrongly opened second dialog time to appear before the count.
    Pump(300ms);
    EXPECT_EQ(CountSettingsDialogs(second), 0);
    CloseSettingsDialog(first);
    ASSERT_TRUE(second.Close());
  }
  EXPECT_NE(HotKeyAtom(), 0);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(first));
  CloseSettingsDialog(first);
}

void ExpectANextCopyGetsTheHotKey() {
  Program next;
  ASSERT_NE(next.WaitForOverlay(), nullptr);
  PressHotKey();
  EXPECT_TRUE(WaitForSettingsDialog(next));
  CloseSettingsDialog(next);
}

}  // namespace e2e
