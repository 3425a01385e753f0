/*
 * Starts programs, follows them through their process handles and ends them, and looks up or
 * freezes processes by folder or id. A Process holds the handle from CreateProcessW until its
 * destructor. Running polls that handle, Wait repeats the poll through WaitUntil, and End forces
 * the exit. RunAndWait relies on the destructor to stop a program that overruns. The functions
 * that take a process id open handles of their own.
 */
#include "processes.h"

#include <tlhelp32.h>

#include <iterator>
#include <stdexcept>

#include "window_search.h"

namespace desktop {
namespace {

constexpr UINT kEndedByForce = 99;
// TerminateProcess only starts the ending, so End and EndProcess wait on the handle afterwards,
// but for at most these five seconds.
constexpr DWORD kEndWaitMs = 5000;

std::wstring Lower(std::wstring s) {
  CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// Gives nullopt for a process that may not be opened or has already gone, so one such entry does
// not stop a walk over a snapshot.
std::optional<std::wstring> ImagePath(DWORD pid) {
  const HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return std::nullopt;
  wchar_t path[1024];
  DWORD size = static_cast<DWORD>(std::size(path));
  const BOOL ok = QueryFullProcessImageNameW(p, 0, path, &size);
  CloseHandle(p);
  if (!ok) return std::nullopt;
  return std::wstring(path, size);
}

}  // namespace

Process::Process(const std::wstring& exe, const std::wstring& args, const StartOptions& options) {
  // CreateProcessW may write into its command line, so this is a string of its own. C:\a b\x.exe
  // with -q becomes "C:\a b\x.exe" -q; without the quotes the program would see its path split at
  // the space.
  std::wstring cmd = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
  STARTUPINFOW si{sizeof si};
  if (options.showState) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = *options.showState;
  }
  if (options.errorOutput || options.output) {
    si.dwFlags |= STARTF_USESTDHANDLES;
    si.hStdError = options.errorOutput;
    si.hStdOutput = options.output;
  }
  PROCESS_INFORMATION pi{};
  // Standard handles reach the child only when inheritance is on, so either one switches it on.
  const BOOL inherit = options.errorOutput || options.output;
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, inherit,
                      (options.environment ? CREATE_UNICODE_ENVIRONMENT : 0) |
                          (options.withoutConsole ? DETACHED_PROCESS : 0),
                      const_cast<wchar_t*>(options.environment),
                      options.folder.empty() ? nullptr : options.folder.c_str(), &si, &pi)) {
    throw std::runtime_error("cannot start " + Printable(exe) +
                             ": CreateProcessW failed with error " +
                             std::to_string(GetLastError()));
  }
  // Only the thread's id is kept. The process handle stays open, which keeps Windows from giving
  // the same process id to another program meanwhile.
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
  thread_ = pi.dwThreadId;
}

Process::~Process() {
  if (Running()) End();
  CloseHandle(process_);
}

// A zero time-out asks without waiting. The handle is asked rather than the exit code, since a
// program may itself exit with 259, the value of STILL_ACTIVE.
bool Process::Running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::Wait(Ms timeout) const {
  if (!WaitUntil([&] { return !Running(); }, timeout)) return std::nullopt;
  return ExitCode();
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Process::End() {
  TerminateProcess(process_, kEndedByForce);
  WaitForSingleObject(process_, kEndWaitMs);
}

std::optional<DWORD> RunAndWait(const std::wstring& exe, const std::wstring& args, Ms timeout) {
  try {
    // The temporary lives until Wait has given its result; its destructor then ends a program that
    // still runs.
    return Process(exe, args).Wait(timeout);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

void EndProcess(DWORD pid) {
  if (const HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
    TerminateProcess(p, kEndedByForce);
    WaitForSingleObject(p, kEndWaitMs);
    CloseHandle(p);
  }
}

std::vector<DWORD> ProcessesRunningFrom(const std::wstring& folder) {
  std::vector<DWORD> found;
  // Both sides are lowered because Windows paths ignore case. The added backslash keeps C:\app
  // from matching C:\app2\x.exe, so the folder must come without one at its end.
  const std::wstring prefix = Lower(folder + L"\\");
  const HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W pe{sizeof pe};
  for (BOOL more = Process32FirstW(snap, &pe); more; more = Process32NextW(snap, &pe)) {
    const auto image = ImagePath(pe.th32ProcessID);
    if (image && Lower(*image).rfind(prefix, 0) == 0) found.push_back(pe.th32ProcessID);
  }
  CloseHandle(snap);
  return found;
}

SuspendedThreads::SuspendedThreads(DWORD pid) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) throw std::runtime_error("no thread snapshot");
  THREADENTRY32 entry{sizeof entry};
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    // A thread snapshot covers the whole system whatever id it is given, so the owner is checked
    // here.
    if (entry.th32OwnerProcessID != pid) continue;
    if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
      // Only threads whose suspend count really went up are kept, so the destructor's single
      // ResumeThread for each undoes exactly one suspension.
      if (SuspendThread(thread) != static_cast<DWORD>(-1)) {
        threads_.push_back(thread);
      } else {
        CloseHandle(thread);
      }
    }
  }
  CloseHandle(snapshot);
}

SuspendedThreads::~SuspendedThreads() {
  for (HANDLE thread : threads_) {
    ResumeThread(thread);
    CloseHandle(thread);
  }
}

}  // namespace desktop
