// Leaves the hotkey's global atom behind, as a copy that died without its cleanup does.
#include <windows.h>

#include <string>

#include "app_strings.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return GlobalAddAtomA(std::string(st::kHotKeyAtomName).c_str()) ? 0 : 1;
}
