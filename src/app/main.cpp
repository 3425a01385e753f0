#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit3.h"
#include "app_strings.h"
#include "application.h"
#include "browser_emulation.h"
#include "command_line_report.h"
#include "crash_reporter.h"
#include "fault_injection.h"
#include "fresh_start.h"
#include "program_files.h"
#include "quick_request.h"
#include "running_copy.h"
#include "running_windows.h"

namespace {

// Exit statuses of a run that only passed a request on, or refused it.
constexpr int kDone = 0, kFailed = 1, kBadCommandLine = 2;

constexpr wchar_t kNoAnswer[] =
    L"ScreenTint：正在运行的 ScreenTint 没有回应。\r\n"
    L"ScreenTint: the running ScreenTint did not answer.\r\n";
constexpr wchar_t kRefused[] =
    L"ScreenTint：正在运行的 ScreenTint 拒绝了这个请求。\r\n"
    L"ScreenTint: the running ScreenTint refused the request.\r\n";

// The words after the program's own name, split as the C runtime would.
std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::wstring> arguments;
  for (int i = 1; words && i < count; ++i) arguments.emplace_back(words.get()[i]);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
#ifdef ST_HIDE_NEWER_FUNCTIONS
  // A test variant: what Wine pretends to be, it also lacks, as that Windows would.
  st::HideFunctionsNewerThanRunningWindows();
#endif
  // Before anything loads a library by name: a library of that name planted beside the
  // program must never be taken for the system's.
  st::RestrictLibrarySearchToSystem();
  st::InstallCrashReporter(std::wstring(st::kProgramName), CrashDumpPathBase());
  // A request goes to the copy that runs; this one starts only when none does.
  const st::ParsedCommandLine command = st::ParseCommandLine(CommandLineArguments());
  if (command.error) {
    ReportCommandLineError(command.error->message);
    return kBadCommandLine;
  }
  std::optional<st::QuickRequest> startRequest;
  if (!command.request.empty()) {
    if (const HWND copy = FindRunningCopy()) {
      switch (SendQuickRequest(copy, command.request)) {
        case Delivery::Applied:
          return kDone;
        case Delivery::Refused:
          ReportCommandLineError(kRefused);
          return kFailed;
        case Delivery::NoAnswer:
          ReportCommandLineError(kNoAnswer);
          return kFailed;
      }
    }
    startRequest = st::RequestForAFreshStart(command.request);
    if (!startRequest) return kDone;
  }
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
    if (startRequest) Form1->ApplyQuickRequest(*startRequest);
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
