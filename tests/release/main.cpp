#include <gtest/gtest.h>
#include <windows.h>

#include "failure_snapshot.h"

int wmain(int argc, wchar_t** argv) {
  // The installers run from here: Wine must not copy their shortcut into the
  // machine's own desktop menus.
  SetEnvironmentVariableW(L"WINEDLLOVERRIDES", L"mscoree,mshtml=;winemenubuilder.exe=d");
  SetProcessDPIAware();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new testing_support::FailureSnapshot);
  return RUN_ALL_TESTS();
}
