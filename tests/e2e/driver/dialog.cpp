/*
 * Finds the dialog's controls by window class, caption and shape, works them with keys and clicks,
 * and reads the outcome back off the screen or by messages. WaitFor fills a SettingsDialog with
 * window handles that most other members use unchecked, so a test starts from its result. Count
 * and Close look the dialog up afresh through the Program instead.
 */
#include "dialog.h"

#include <vector>

#include "hotkey.h"
#include "window_state.h"

namespace e2e {
namespace {

bool IsGridLike(HWND w) {
  // A client rectangle starts at 0,0, so right and bottom are its width and height: 200 by 200
  // passes, 20 by 20 is too small.
  const RECT r = desktop::ClientRect(w);
  return r.right == r.bottom && r.right >= 64;
}

}  // namespace

std::optional<SettingsDialog> SettingsDialog::WaitFor(const Program& app, Ms timeout) {
  HWND wnd = nullptr;
  if (!desktop::WaitUntil(
          [&] { return (wnd = app.VisibleWindowOfClass(L"TfrmOptions")) != nullptr; }, timeout)) {
    return std::nullopt;
  }
  SettingsDialog d{.wnd = wnd};
  // A control that isn't found leaves its handle null, and the dialog is returned all the same.
  for (HWND c : desktop::ChildWindows(wnd)) {
    const std::wstring cls = desktop::ClassName(c);
    if (cls == L"Edit") {
      d.spin = c;
    } else if (cls == L"Button" && desktop::WindowText(c) == L"应用") {
      d.apply = c;
    } else if (cls == L"Button" && desktop::WindowText(c) == L"Tarvelo") {
      d.tarvelo = c;
    } else if (cls != L"Button" && IsGridLike(c)) {
      d.grid = c;
    }
  }
  return d;
}

std::optional<SettingsDialog> SettingsDialog::OpenWithTheHotKey(const Program& app) {
  if (!app.WaitForOverlay()) return std::nullopt;
  hotkey::Press();
  return WaitFor(app);
}

int SettingsDialog::Count(const Program& app) {
  int n = 0;
  for (HWND w : app.TopLevelWindows()) n += desktop::ClassName(w) == L"TfrmOptions";
  return n;
}

void SettingsDialog::Close(const Program& app) {
  if (HWND d = app.VisibleWindowOfClass(L"TfrmOptions")) {
    // Posted, so the driver doesn't wait inside the program's own handling of it; the wait below
    // gives up after 3 s without telling the caller.
    PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    desktop::WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s);
  }
}

RECT SettingsDialog::Cell(int index) const {
  const RECT g = desktop::ClientRectOnScreen(grid);
  // Sixteen cells, row by row. With a grid of 200 by 200 at 100,100, index 6 is column 2 of row 1:
  // 200,150 to 250,200.
  const int w = (g.right - g.left) / 4, h = (g.bottom - g.top) / 4;
  const int left = g.left + (index % 4) * w, top = g.top + (index / 4) * h;
  return {left, top, left + w, top + h};
}

void SettingsDialog::ClickCell(int index) const {
  desktop::ClickOn(grid, [&] {
    const RECT c = Cell(index);
    return POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  });
}

int SettingsDialog::PickedCell() const {
  int picked = -1;
  for (int i = 0; i < 16; ++i) {
    RECT c = Cell(i);
    // Leaves the frame out, whose pixels would otherwise count as marks.
    InflateRect(&c, -3, -3);
    const std::vector<COLORREF> pixels = desktop::CaptureScreen(c);
    // A plain cell is one colour inside its frame; the picked one carries its text.
    const COLORREF fill = pixels.front();
    int marked = 0;
    for (COLORREF p : pixels) marked += p != fill;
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
  // This selects but doesn't move the focus, which the edit must already have for the keys to
  // reach it.
  SendMessageW(spin, EM_SETSEL, 0, -1);
  // Typing nothing would leave the selected text in place, so Backspace deletes it.
  if (text.empty()) {
    desktop::PressKey(VK_BACK);
  } else {
    desktop::TypeText(text);
  }
}

HWND SettingsDialog::MonitorChooser() const {
  return FindWindowExW(wnd, nullptr, L"ComboBox", nullptr);
}

bool SettingsDialog::ChooseAllMonitors() const {
  const HWND chooser = MonitorChooser();
  for (int i = 0; i < 5 && chooser && FocusOf(wnd) != chooser; ++i) {
    desktop::PressKey(VK_TAB);
    desktop::Pump(100ms);
  }
  if (!chooser || FocusOf(wnd) != chooser) return false;
  desktop::PressKey(VK_END);
  // Items count from 0: with three of them the last is 2.
  const LRESULT all = SendMessageW(chooser, CB_GETCOUNT, 0, 0) - 1;
  if (!desktop::WaitUntil([&] { return SendMessageW(chooser, CB_GETCURSEL, 0, 0) == all; },
                          desktop::ForEmulation(2s))) {
    return false;
  }
  desktop::ClickCentre(spin);
  return desktop::WaitUntil([&] { return FocusOf(wnd) == spin; }, desktop::ForEmulation(2s));
}

}  // namespace e2e
