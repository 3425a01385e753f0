// Leaves the hotkey's global atom behind, as a copy that died without its cleanup does.
#include <windows.h>

#include <string>


int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return GlobalAddAtomA("ScreenHighMyHotKey") ? 0 : 1;
}
