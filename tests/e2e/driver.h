#pragma once
// The end-to-end driver: runs the real ScreenTint.exe from a fresh folder and works it
// from outside, as a user and the system would. Its parts, by what they drive:
//   driver/program.h        the program: starting, ending, its windows, its calls
//   driver/window_state.h   what one of its windows is like now
//   driver/dialog.h         its settings dialog
//   driver/hotkey.h         its hotkey and the atom that names it
//   driver/invocation.h     a copy run with a command line to its end
//   driver/tray.h           Wine's tray and the program's icon in it
//   driver/settings_file.h  its settings file
//   driver/harness.h        the desktop this run was given
// and tests/support for input, the screen, files and waiting.
#include "app_strings.h"
#include "browser_stand_in.h"
#include "desktop.h"
#include "driver/dialog.h"
#include "driver/harness.h"
#include "driver/hotkey.h"
#include "driver/invocation.h"
#include "driver/program.h"
#include "driver/settings_file.h"
#include "driver/tray.h"
#include "driver/window_state.h"

namespace e2e {

using desktop::BrowserStandIn;
using desktop::ClassName;
using desktop::Click;
using desktop::ClickCentre;
using desktop::ClientRectOnScreen;
using desktop::FileExists;
using desktop::ForEmulation;
using desktop::InkBounds;
using desktop::MoveMouse;
using desktop::MovePointerTo;
using desktop::PressKey;
using desktop::PressKeys;
using desktop::Pump;
using desktop::ReadFileBytes;
using desktop::ScreenPixel;
using desktop::SendMouse;
using desktop::TempFolder;
using desktop::TypeText;
using desktop::VisiblePopupMenu;
using desktop::WaitUntil;
using desktop::WindowRect;
using desktop::WindowText;
using desktop::WriteFileBytes;

}  // namespace e2e
