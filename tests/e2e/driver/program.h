#pragma once
// The program under test: a copy of the real ScreenTint.exe run from a fresh folder,
// started, watched, told and ended from outside, as a user and the system would.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"

namespace e2e {

using desktop::Ms;
using namespace std::chrono_literals;

// A program the build names ("Z:/..."), as a Windows path.
std::wstring BuiltPath(const char* path);
// The product's test variant, whose media page is served on loopback.
std::wstring TestProgramPath();
// The product's variant that lacks every function newer than the Windows it runs on.
std::wstring OlderWindowsProgramPath();
// Variants that die of an access violation when asked to close: on a thread that the
// window's thread waits for, or on one beside it while it carries on.
std::wstring CrashesProgramPath();
std::wstring ThreadCrashesProgramPath();
// A variant that ends, as if killed, at the step of a save that ST_END_AT_REWRITE_STEP
// numbers.
std::wstring EndsMidSaveProgramPath();
// The stand-in for the browser: tests/support/launch_recorder.cpp.
std::wstring LaunchRecorderPath();
// Adds the hotkey's atom and exits without deleting it.
std::wstring AtomLeakerPath();

struct LaunchOptions {
  std::optional<std::string> ini;  // bytes of a prepared settings file
  std::wstring iniLinkedTo;        // else the settings file as a hard link to this file
  WORD showState = SW_SHOWNORMAL;
  bool useShowState = false;  // pass showState through STARTUPINFO
  std::wstring exe;           // defaults to the product
  std::wstring folderHint = L"st";
  std::vector<std::wstring> besideIt;  // files copied into the program's folder first
  // Wine traces the program's calls to those named by a WineRelayInclude.
  bool traceCalls = false;
  std::wstring arguments;        // after the program's path
  HANDLE errorOutput = nullptr;  // inheritable: its standard error
  HANDLE output = nullptr;       // inheritable: its standard output
  bool withoutConsole = false;   // started as from a shortcut, with no console to attach
};

// One traced call: its function and its arguments as numbers.
struct TracedCall {
  std::string function;                       // "user32.SetWindowDisplayAffinity"
  std::vector<unsigned long long> arguments;  // as written in hexadecimal; text dropped
  unsigned long long returnAddress = 0;       // where the call came from
};

// One running copy of the program in its own folder.
class Program {
 public:
  explicit Program(const LaunchOptions& options = {});
  // Shares another copy's folder (a second copy of the same installation).
  Program(const Program& sibling, const LaunchOptions& options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD Pid() const noexcept { return process_->Pid(); }
  HANDLE Process() const noexcept { return process_->Handle(); }
  const std::wstring& Folder() const noexcept { return folder_; }
  std::wstring ExePath() const { return folder_ + L"\\ScreenTint.exe"; }
  std::wstring IniPath() const { return folder_ + L"\\ScreenTint.ini"; }

  bool Running() const;
  // Ends the program as its exit menu item does, and waits for it.
  bool Close(Ms timeout = 10s);
  bool WaitForExit(Ms timeout = 10s);
  DWORD ExitCode() const;
  void Kill();
  // The calls Wine traced for a copy started with traceCalls, so far, made by the
  // program's own code rather than by a system library it calls. Its image's place is
  // read while the copy waits for input in WaitForOverlay.
  std::vector<TracedCall> TracedCalls() const;

  // Its windows (program_windows.cpp).
  // Top-level windows of this process, visible or not.
  std::vector<HWND> TopLevelWindows() const;
  HWND FindWindowOfClass(std::wstring_view className) const;
  // The visible top-level window with that class, if any.
  HWND VisibleWindowOfClass(std::wstring_view className) const;
  HWND WaitForWindow(std::wstring_view className, Ms timeout = 10s) const;
  // The overlay (class TForm1), once it is visible and the program waits for input.
  HWND WaitForOverlay(Ms timeout = 10s) const;
  // The overlay's opacity as the system has it, -1 while there is no overlay.
  int OverlayAlpha() const;
  // The media window (class TForm3), once its browser control's window is in it.
  HWND WaitForMediaWindow(Ms timeout = 10s) const;
  HWND ApplicationWindow() const { return FindWindowOfClass(L"TApplication"); }
  // The message-only window that carries one of the program's timers; posting it
  // WM_TIMER makes that timer tick now.
  HWND TimerWindow(const wchar_t* name) const;
  // A window gets a taskbar button when it is visible, unowned and not a tool window.
  bool HasTaskbarButton() const;
  // The first message box the program shows.
  HWND WaitForMessageBox(Ms timeout = 5s) const;
  // Sends a message whose lParam points to a rectangle, as the system sends it: in the
  // program's own process.
  LRESULT SendWithRect(HWND wnd, UINT msg, WPARAM wParam, const RECT& rect) const;

 private:
  void Start(const LaunchOptions& options);

  std::unique_ptr<desktop::TempFolder> ownFolder_;
  std::wstring folder_;
  std::optional<desktop::Process> process_;
  std::optional<std::uint64_t> traceStart_;
  // Where the running image lies, learnt once it is up.
  mutable std::uint64_t imageStart_ = 0, imageEnd_ = 0;
};

// The calls Wine traces for a program started with traceCalls, as its relay trace names
// them ("user32.SetWindowDisplayAffinity"), for as long as this lives. Wine writes the
// trace to the standard error it started with, which a program it starts shares
// whatever handles it is given: tests/e2e/with_call_trace.sh puts the driver's into a
// file and names it in ST_CALL_TRACE.
class WineRelayInclude {
 public:
  explicit WineRelayInclude(const std::wstring& functions)
      : value_(HKEY_CURRENT_USER, L"Software\\Wine\\Debug", L"RelayInclude", functions) {}

 private:
  desktop::RegistryStringScope value_;
};

}  // namespace e2e
