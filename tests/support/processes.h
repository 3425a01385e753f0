#pragma once
// Starting a program, waiting for it and ending it, from outside, as the system sees it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "wait.h"

namespace desktop {

struct StartOptions {
  std::wstring folder;                   // its working folder; empty: this program's
  std::optional<WORD> showState;         // passed on through STARTUPINFO
  const wchar_t* environment = nullptr;  // a Unicode environment block; null: this one's
  HANDLE errorOutput = nullptr;          // inheritable; given to it as its standard error
  HANDLE output = nullptr;               // inheritable; its standard output
  bool withoutConsole = false;           // none of this one's, as from a shortcut
};

// A program started and not waited for, so that a test can work it meanwhile; ended
// by force if it still runs when this goes.
class Process {
 public:
  // The command line is the quoted path, then the arguments. Throws where it cannot start.
  explicit Process(const std::wstring& exe, const std::wstring& args = {},
                   const StartOptions& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Pid() const noexcept { return pid_; }
  DWORD MainThreadId() const noexcept { return thread_; }
  HANDLE Handle() const noexcept { return process_; }
  bool Running() const;
  // Its exit code once it has ended, or nullopt if it still runs after the time-out.
  std::optional<DWORD> Wait(Ms timeout) const;
  // STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  // Ends it by force with exit code 99 and waits for that.
  void End();

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  DWORD thread_ = 0;
};

// Runs a program to its end: its exit code, or nullopt when it cannot start or still
// runs after the time-out (it is then ended).
std::optional<DWORD> RunAndWait(const std::wstring& exe, const std::wstring& args, Ms timeout);

// Ends a process by its id, by force, and waits for that.
void EndProcess(DWORD pid);
// Every thread of a process held still, as a hung program is, for as long as this
// lives.
class SuspendedThreads {
 public:
  explicit SuspendedThreads(DWORD pid);
  ~SuspendedThreads();
  SuspendedThreads(const SuspendedThreads&) = delete;
  SuspendedThreads& operator=(const SuspendedThreads&) = delete;

  std::size_t Count() const noexcept { return threads_.size(); }

 private:
  std::vector<HANDLE> threads_;
};

// The processes whose image lies in the folder or below it.
std::vector<DWORD> ProcessesRunningFrom(const std::wstring& folder);

}  // namespace desktop
