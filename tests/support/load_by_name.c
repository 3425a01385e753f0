/* Loads a library by its bare name, as a program that trusts the search order does,
   and exits: 0 when something by that name was loaded. */
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR line, int show) {
  (void)instance, (void)previous, (void)line, (void)show;
  return LoadLibraryW(L"dbghelp.dll") ? 0 : 1;
}
