/*
 * Reads the desktop's settings: the DPI from the screen's device context, the strut from an
 * environment variable, 0 when unset.
 */
#include "harness.h"

#include <windows.h>

#include <cstdlib>

namespace e2e {

int HarnessDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int HarnessStrut() {
  wchar_t value[32] = {};
  if (!GetEnvironmentVariableW(L"ST_HARNESS_STRUT", value, 32)) return 0;
  return _wtoi(value);
}

}  // namespace e2e
