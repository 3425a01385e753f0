#include <windows.h>

#include "Unit1.h"
#include "app_strings.h"
#include "application.h"
#include "crash_reporter.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  st::InstallCrashReporter();
  st::TApplication app;
  try {
    app.Initialize();
    app.SetTitle(st::kTitleGb2312, st::kTitle);
    app.CreateForm(Form1);
    app.Run();
  } catch (...) {
    // A failure while a form is being loaded ends the start-up.
    app.HandleException(std::current_exception());
    return 1;
  }
  return 0;
}
