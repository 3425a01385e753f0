#pragma once
// The end-to-end driver: runs the real ScreenTint.exe from a fresh folder and works it
// from outside, as a user and the system would.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_strings.h"
#include "browser_stand_in.h"
#include "desktop.h"
#include "registry.h"

namespace e2e {

// The program's hotkey atom, 0 while no copy holds it.
inline ATOM HotKeyAtom() { return GlobalFindAtomA(std::string(st::kHotKeyAtomName).c_str()); }

using namespace std::chrono_literals;
using desktop::ClassName;
using desktop::BrowserStandIn;
using desktop::Click;
using desktop::ForEmulation;
using desktop::ClientRectOnScreen;
using desktop::Ms;
using desktop::MoveMouse;
using desktop::MovePointerTo;
using desktop::PressKeys;
using desktop::Pump;
using desktop::ScreenPixel;
using desktop::TempFolder;
using desktop::WaitUntil;
using desktop::WindowRect;
using desktop::WindowText;

// The product and its test variant, whose media page is served on loopback.
std::wstring ProgramPath();
std::wstring TestProgramPath();
// The product's variant that lacks every function newer than the Windows it runs on.
std::wstring OlderWindowsProgramPath();
// Variants that die of an access violation when asked to close: on a thread that the
// window's thread waits for, or on one beside it while it carries on.
std::wstring CrashesProgramPath();
std::wstring ThreadCrashesProgramPath();

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, std::string_view bytes);
bool FileExists(const std::wstring& path);

// The settings file's section line for the title, as the program writes it (GB2312).
std::string IniSection();
// A settings file with both keys.
std::string IniWith(std::string_view color, std::string_view av);

struct LaunchOptions {
  std::optional<std::string> ini;  // bytes of a prepared settings file
  WORD showState = SW_SHOWNORMAL;
  bool useShowState = false;       // pass showState through STARTUPINFO
  std::wstring exe;                // defaults to the product
  std::wstring folderHint = L"st";
  std::vector<std::wstring> besideIt;  // files copied into the program's folder first
  // Wine traces the program's calls to those named by a WineRelayInclude.
  bool traceCalls = false;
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

  DWORD Pid() const noexcept { return pid_; }
  HANDLE Process() const noexcept { return process_; }
  const std::wstring& Folder() const noexcept { return folder_; }
  std::wstring ExePath() const { return folder_ + L"\\ScreenTint.exe"; }
  std::wstring IniPath() const { return folder_ + L"\\ScreenTint.ini"; }

  // Top-level windows of this process, visible or not.
  std::vector<HWND> TopLevelWindows() const;
  HWND FindWindowOfClass(std::wstring_view className) const;
  HWND WaitForWindow(std::wstring_view className, Ms timeout = 10s) const;
  // The overlay (class TForm1), once it is visible and the program waits for input.
  HWND WaitForOverlay(Ms timeout = 10s) const;
  HWND ApplicationWindow() const { return FindWindowOfClass(L"TApplication"); }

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

 private:
  void Start(const LaunchOptions& options);

  std::unique_ptr<TempFolder> ownFolder_;
  std::wstring folder_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  std::optional<std::uint64_t> traceStart_;
  // Where the running image lies, learnt once it is up.
  mutable std::uint64_t imageStart_ = 0, imageEnd_ = 0;
};

// The message-only window that carries one of the program's timers; posting it
// WM_TIMER makes that timer tick now.
HWND TimerWindow(const Program& app, const wchar_t* name);
// A window gets a taskbar button when it is visible, unowned and not a tool window.
bool HasTaskbarButton(const Program& app);
// The visible top-level window of the program with that class, if any.
HWND VisibleWindowOfClass(const Program& app, std::wstring_view className);
// The thread's keyboard focus, seen from outside.
HWND FocusOf(HWND windowOfThread);
// The first message box the program shows, and its text.
HWND WaitForMessageBox(const Program& app, Ms timeout = 5s);
std::wstring MessageBoxText(HWND box);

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

// The Wine system tray: the centre of the index-th icon, in screen coordinates.
std::optional<POINT> TrayIconCentre(int index);
// The same, once the icon's own window is what lies under that point.
std::optional<POINT> TrayIconUnderPointer(int index);
// Double-clicks the index-th icon where it is now; false when the tray shows none.
bool DoubleClickTrayIcon(int index);
// Whether the tray holds the icon (id 0) of that window.
bool TrayHasIcon(HWND owner);
// The tips of all icons in the tray, read from the shell's tooltips.
std::vector<std::wstring> TrayTips();
// Presses the right button on the index-th icon and waits for the menu; the pointer
// is then moved off the menu, so that no item is highlighted by it. pressedAt receives
// where the button went down.
HWND OpenTrayMenu(int index = 0, POINT* pressedAt = nullptr);
// A visible popup menu of any process.
HWND FindPopupMenu();

// The stand-in for the browser: tests/support/launch_recorder.cpp.
std::wstring LaunchRecorderPath();
// Adds the hotkey's atom and exits without deleting it.
std::wstring AtomLeakerPath();
// Runs a program to its end; returns its exit code.
DWORD RunToEnd(const std::wstring& exe, Ms timeout = 10s);

// Input as a user makes it, through SendInput.
void PressKey(WORD vk);
void TypeText(std::wstring_view text);
void DoubleClick(int x, int y);
// One mouse event where the pointer is: a button going down or up, or a wheel turn.
void SendMouse(DWORD flags, int data = 0);
// Clicks a window at a point worked out anew until that window is what lies there.
void ClickOn(HWND target, const std::function<POINT()>& where);
void ClickCentre(HWND wnd);

// A screen area as composited, row by row.
std::vector<COLORREF> CaptureScreen(const RECT& area);
// The bounds of the pixels of one colour within an area (empty when there are none),
// such as the hotkey label's text, which is painted rather than a window.
RECT InkBounds(const RECT& area, COLORREF ink);

LONG_PTR ExStyle(HWND wnd);
LONG_PTR Style(HWND wnd);

struct LayeredAttributes {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
};
std::optional<LayeredAttributes> GetLayered(HWND wnd);

// The harness's screen as set up for this run (env ST_HARNESS_STRUT, 0 when none).
int HarnessStrut();

// Gives back every reference to the hotkey atom. A killed copy leaves its reference for
// good, as any program that dies unseen does; a test that kills one calls this once no
// copy runs, so that the tests after it start from a free atom.
void ForgetHotKeyAtomOfKilledCopies();
// The system's DPI in this run (scripts/with-wine --dpi N sets another than 96).
int HarnessDpi();

// Sends a message whose lParam points to a rectangle, as the system sends it: in the
// window's own process.
LRESULT SendWithRect(const Program& app, HWND wnd, UINT msg, WPARAM wParam, const RECT& rect);

}  // namespace e2e
