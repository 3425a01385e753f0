#pragma once
// The settings dialog of a running copy, found and worked from outside.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "program.h"

namespace e2e {

struct SettingsDialog {
  // The program's dialog, once it is visible, with its controls.
  static std::optional<SettingsDialog> WaitFor(const Program& app, Ms timeout = 5s);
  // Waits for the copy's overlay, presses Ctrl+Alt+R and waits for the dialog it opens.
  static std::optional<SettingsDialog> OpenWithTheHotKey(const Program& app);
  // How many the program has, visible or not.
  static int Count(const Program& app);
  // Closes the program's dialog with its close box, if one is open, and waits.
  static void Close(const Program& app);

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
  // The monitor chooser, which the dialog has with two monitors or more.
  HWND MonitorChooser() const;
  // As a user does by keyboard: Tab reaches the chooser, and End picks its last item,
  // all monitors; then a click puts the caret back in the opacity field.
  bool ChooseAllMonitors() const;
};

}  // namespace e2e
