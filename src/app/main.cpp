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
#include "monitor_list_command.h"
#include "program_files.h"
#include "quick_request.h"
#include "running_copy.h"
#include "running_windows.h"

namespace {

// Exit statuses of a run that only passed a request on, or refused it.
constexpr int kDone = 0, kFailed = 1, kBadCommandLine = 2, kAppliedNotSaved = 3;

struct Outcome {
  Delivery delivery;
  int status;
  const wchar_t* message;  // null: nothing to say
};

constexpr Outcome kOutcomes[] = {
    {Delivery::Applied, kDone, nullptr},
    {Delivery::AppliedNotSaved, kAppliedNotSaved,
     L"ScreenTint：正在运行的 ScreenTint 已应用这个请求，但无法把它保存到设置文件"
     L"（ScreenTint.ini 可能是只读的或被锁定）。\r\n"
     L"ScreenTint: the running ScreenTint applied the request but could not save it to its "
     L"settings file (ScreenTint.ini may be read-only or locked).\r\n"},
    {Delivery::Refused, kFailed,
     L"ScreenTint：正在运行的 ScreenTint 拒绝了这个请求。\r\n"
     L"ScreenTint: the running ScreenTint refused the request.\r\n"},
    {Delivery::NoAnswer, kFailed,
     L"ScreenTint：正在运行的 ScreenTint 在 5 秒内没有回应（它可能已停止响应），"
     L"没有启动第二个 ScreenTint。\r\n"
     L"ScreenTint: the running ScreenTint did not answer within 5 seconds (it may be hung); "
     L"no second ScreenTint was started.\r\n"},
    {Delivery::HigherIntegrity, kFailed,
     L"ScreenTint：正在运行的 ScreenTint 以更高的权限运行（例如以管理员身份），"
     L"不接受权限较低的程序的请求。请以同样的权限运行这个命令。\r\n"
     L"ScreenTint: the running ScreenTint runs with higher privileges (as administrator, for "
     L"example) and takes no requests from programs with fewer. Run this command with the "
     L"same privileges.\r\n"},
};

int Report(Delivery delivery) {
  for (const Outcome& outcome : kOutcomes) {
    if (outcome.delivery != delivery) continue;
    if (outcome.message) ReportCommandLineError(outcome.message);
    return outcome.status;
  }
  return kFailed;
}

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
  if (command.listMonitors) {
    ListMonitors();
    return kDone;
  }
  if (const auto unknown = UnknownMonitor(command.request)) {
    ReportCommandLineError(*unknown);
    return kBadCommandLine;
  }
  std::optional<st::QuickRequest> startRequest;
  if (!command.request.empty()) {
    if (const HWND copy = FindRunningCopy()) return Report(SendQuickRequest(copy, command.request));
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
    // A save that fails is told once the tint shows, as any other save's failure.
    if (startRequest) {
      if (std::exception_ptr notSaved = Form1->ApplyQuickRequest(*startRequest)) {
        app.Queue([&app, notSaved] { app.HandleException(notSaved); });
      }
    }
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
