#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <optional>

#include "Unit1.h"
#include "app_strings.h"
#include "application.h"
#include "browser_emulation.h"
#include "crash_reporter.h"
#include "exceptions.h"
#include "program_files.h"
#include "wait.h"

namespace {

DWORD WINAPI Crash(void*) {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}

// Started by the crash reporter's test as a child: brings the overlay up, so that it
// holds a tray icon, the hotkey and its atom, and then dies of an access violation: on
// the window's thread, or on another while the window's thread goes on with its loop.
int CrashChild(bool onAnotherThread) {
  st::InstallCrashReporter(std::wstring(st::kProgramName), CrashDumpPathBase());
  st::TApplication app;
  app.Initialize();
  app.SetTitle(st::kTitleGb2312, st::kTitle);
  app.CreateForm(Form1);
  app.ProcessMessages();
  if (!onAnotherThread) Crash(nullptr);
  CloseHandle(CreateThread(nullptr, 0, &Crash, nullptr, 0, nullptr));
  for (;;) app.HandleMessage();
}

}  // namespace

// One application object for the whole run, as in the program.
int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wcscmp(argv[1], L"--crash-child") == 0) return CrashChild(false);
  if (argc > 1 && std::wcscmp(argv[1], L"--crash-child-thread") == 0) return CrashChild(true);
  testing::InitGoogleTest(&argc, argv);
  // A run that cannot set up its application says why instead of ending silently.
  std::optional<st::TApplication> app;
  try {
    app.emplace();
    app->Initialize();
    app->SetTitle(st::kTitleGb2312, st::kTitle);
    st::BrowserEmulation::SetRecordKey(std::wstring(st::kProgramKey));
    // The tests wait as the program runs: through its loop, dialog keys and all.
    desktop::HandleMessagesWith([] { st::Application->ProcessMessages(); });
  } catch (...) {
    std::fwprintf(stderr, L"win_tests: the application could not be set up: %ls\n",
                  st::DescribeException(std::current_exception()).c_str());
    return 2;
  }
  return RUN_ALL_TESTS();
}
