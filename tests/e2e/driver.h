#pragma once
// The end-to-end driver: runs the real ScreenTint.exe from a fresh folder and works it
// from outside, as a user and the system would.
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// The product and its test variant, whose media page is served on loopback.
std::wstring ProgramPath();
std::wstring TestProgramPath();

// Polls until the predicate holds or the time is up; returns the last answer.
bool WaitUntil(const std::function<bool()>& predicate, Ms timeout = 5s, Ms step = 20ms);
// Handles this thread's messages for a while (for tests that own windows).
void Pump(Ms duration);

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, std::string_view bytes);
bool FileExists(const std::wstring& path);

// A fresh folder under the temporary directory, removed with all it holds.
class TempFolder {
 public:
  explicit TempFolder(std::wstring_view nameHint = L"st");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const noexcept { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

 private:
  std::wstring path_;
};

struct LaunchOptions {
  std::optional<std::string> ini;  // bytes of a prepared settings file
  WORD showState = SW_SHOWNORMAL;
  bool useShowState = false;       // pass showState through STARTUPINFO
  std::wstring exe;                // defaults to the product
  std::wstring folderHint = L"st";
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
  // The overlay (class TForm1), once it is visible.
  HWND WaitForOverlay(Ms timeout = 10s) const;
  HWND ApplicationWindow() const { return FindWindowOfClass(L"TApplication"); }

  bool Running() const;
  // Ends the program as its exit menu item does, and waits for it.
  bool Close(Ms timeout = 10s);
  bool WaitForExit(Ms timeout = 10s);
  DWORD ExitCode() const;
  void Kill();

 private:
  void Start(const LaunchOptions& options);

  std::unique_ptr<TempFolder> ownFolder_;
  std::wstring folder_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// Input as a user makes it, through SendInput.
void PressKeys(std::initializer_list<WORD> chord);  // down in order, up in reverse
void PressKey(WORD vk);
void TypeText(std::wstring_view text);
void MoveMouse(int x, int y);
void Click(int x, int y, bool right = false);

// Screen contents as composited.
COLORREF ScreenPixel(int x, int y);

std::wstring ClassName(HWND wnd);
std::wstring WindowText(HWND wnd);
RECT WindowRect(HWND wnd);
RECT ClientRectOnScreen(HWND wnd);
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

}  // namespace e2e
