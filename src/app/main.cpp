#include <windows.h>

#include "Unit1.h"
#include "Unit3.h"
#include "app_strings.h"
#include "application.h"
#include "browser_emulation.h"
#include "crash_reporter.h"
#include "fault_injection.h"
#include "program_files.h"
#include "running_windows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
#ifdef ST_HIDE_NEWER_FUNCTIONS
  // A test variant: what Wine pretends to be, it also lacks, as that Windows would.
  st::HideFunctionsNewerThanRunningWindows();
#endif
  // Before anything loads a library by name: a library of that name planted beside the
  // program must never be taken for the system's.
  st::RestrictLibrarySearchToSystem();
  st::InstallCrashReporter(std::wstring(st::kProgramName), CrashDumpPathBase());
  st::TApplication app;
#ifdef ST_INJECT_FAULT
  // Test variants of the program prove a failure path the system would not take.
  st::InjectFault(st::FaultPoint::ST_INJECT_FAULT);
#endif
  try {
    app.Initialize();
    app.SetTitle(st::kTitleGb2312, st::kTitle);
    st::BrowserEmulation::SetRecordKey(std::wstring(st::kProgramKey));
    app.CreateForm(Form1);
    // Hidden until its first timer tick, 30 s on: its browser control need not hold
    // up the tint.
    app.CreateFormOnceShown(Form3);
    app.Run();
  } catch (...) {
    // A failure while a form is being loaded ends the start-up.
    app.HandleException(std::current_exception());
    return 1;
  }
  return 0;
}
