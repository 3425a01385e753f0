#pragma once
#include <string_view>

#include "app_strings.h"

namespace st {

// What a press of one of the program's keys does.
enum class KeyAction { OpenSettings, Darker, Lighter, Toggle, DarkerHere, LighterHere };

// A global hotkey of the program, pressed with Ctrl+Alt, and Shift where it says so, and
// registered under a global atom of its own, which tells every copy that one of them
// holds the key.
struct ProgramKey {
  std::string_view atomName;
  unsigned virtualKey;  // a Windows virtual-key code
  KeyAction action;
  bool shift = false;
};

// Every key, in the order they are taken: the registration and the tests' clean-up both
// read this, so a new key is a line here (and one in the README).
inline constexpr ProgramKey kProgramKeys[] = {
    {kHotKeyAtomName, 'R', KeyAction::OpenSettings},
    {"ScreenTintDarkerHotKey", 0x21 /* VK_PRIOR: Page Up */, KeyAction::Darker},
    {"ScreenTintLighterHotKey", 0x22 /* VK_NEXT: Page Down */, KeyAction::Lighter},
    {"ScreenTintToggleHotKey", 'T', KeyAction::Toggle},
    // The monitor under the pointer alone.
    {"ScreenTintDarkerHereHotKey", 0x21, KeyAction::DarkerHere, true},
    {"ScreenTintLighterHereHotKey", 0x22, KeyAction::LighterHere, true},
};

// All but the settings key, which the settings file's QuickKeys=0 turns off.
constexpr bool IsQuickKey(const ProgramKey& key) { return key.action != KeyAction::OpenSettings; }

}  // namespace st
