#pragma once
// The settings dialog of a running copy, found and worked from outside.
#include <windows.h>

#include <optional>
#include <string>

#include "driver.h"

namespace e2e {

struct SettingsDialog {
  HWND wnd = nullptr;
  HWND grid = nullptr;
  HWND spin = nullptr;  // the edit that takes the text
  HWND apply = nullptr;
  HWND tarvelo = nullptr;

  // The cell that shows the "FG" mark, read off the screen: -1 for none.
  int PickedCell() const;
  RECT Cell(int index) const;
  void ClickCell(int index) const;
  std::wstring SpinText() const;
  // Selects the whole field, as a user's drag over it would, then types.
  void ReplaceSpinText(std::wstring_view text) const;
};

std::optional<SettingsDialog> WaitForSettingsDialog(const Program& app, Ms timeout = 5s);
int CountSettingsDialogs(const Program& app);

inline void PressHotKey() { PressKeys({VK_CONTROL, VK_MENU, 'R'}); }
// Closes the program's dialog with its close box, if one is open, and waits.
void CloseSettingsDialog(const Program& app);
// Starts a second copy beside a first that holds the hotkey: Ctrl+Alt+R still opens
// the first copy's dialog only, and the second copy's exit leaves the hotkey alone.
void ExpectASecondCopyGetsNoHotKey(const Program& first);
// Starts a copy after the one that held the hotkey has gone: Ctrl+Alt+R opens its dialog.
void ExpectANextCopyGetsTheHotKey();

}  // namespace e2e
