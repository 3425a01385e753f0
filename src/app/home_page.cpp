/*
 * Starts Explorer.exe with HomePageUrl as its argument; whether that worked is not returned.
 */
#include "home_page.h"

#include <shellapi.h>

#include "build_config.h"
#include "shell_open.h"

void OpenHomePage(HWND owner) {
  ShellExecuteW(owner, L"open", st::WindowsFolderFile(L"Explorer.exe").c_str(), HomePageUrl,
                nullptr, SW_SHOWNORMAL);
}
