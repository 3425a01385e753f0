// The program's windows, as seen from outside.
#include "program.h"

#include <psapi.h>

#include "window_state.h"

namespace e2e {

std::vector<HWND> Program::TopLevelWindows() const { return desktop::WindowsOfProcess(Pid()); }

HWND Program::FindWindowOfClass(std::wstring_view className) const {
  return desktop::WindowOfProcess(Pid(), className, false);
}

HWND Program::VisibleWindowOfClass(std::wstring_view className) const {
  return desktop::WindowOfProcess(Pid(), className, true);
}

HWND Program::WaitForWindow(std::wstring_view className, Ms timeout) const {
  HWND found = nullptr;
  // Each poll overwrites found, so after a timeout it is null unless the last look succeeded.
  desktop::WaitUntil([&] { return (found = FindWindowOfClass(className)) != nullptr; }, timeout);
  return found;
}

HWND Program::WaitForMediaWindow(Ms timeout) const {
  HWND found = nullptr;
  const auto ready = [&] {
    found = FindWindowOfClass(L"TForm3");
    return found && GetWindow(found, GW_CHILD);
  };
  // A window still without a child is in found after a timeout, hence the choice by the wait's
  // result.
  return desktop::WaitUntil(ready, timeout) ? found : nullptr;
}

HWND Program::WaitForOverlay(Ms timeout) const {
  HWND found = nullptr;
  desktop::WaitUntil(
      [&] {
        found = FindWindowOfClass(L"TForm1");
        return found && IsWindowVisible(found);
      },
      timeout);
  // The wait's result isn't used: found may be a window that exists but is still hidden, so
  // visibility is checked again.
  if (!found || !IsWindowVisible(found)) return nullptr;
  // Keys sent while the program is still starting can race its first focus change, so
  // the overlay counts as up once the program waits for input.
  WaitForInputIdle(Process(), 2000);
  // Done once, and just for traced copies. If the query fails imageEnd_ stays 0, and the next
  // WaitForOverlay tries again.
  if (traceStart_ && imageEnd_ == 0) {
    // The first module listed is the executable.
    HMODULE image = nullptr;
    DWORD needed = 0;
    MODULEINFO info{};
    if (EnumProcessModules(Process(), &image, sizeof image, &needed) && image &&
        GetModuleInformation(Process(), image, &info, sizeof info)) {
      imageStart_ = reinterpret_cast<UINT_PTR>(info.lpBaseOfDll);
      // One past the last byte: a base of 0x140000000 and a size of 0x50000 give 0x140050000.
      imageEnd_ = imageStart_ + info.SizeOfImage;
    }
  }
  return found;
}

int Program::OverlayAlpha() const {
  const HWND overlay = FindWindowOfClass(L"TForm1");
  const auto layered = overlay ? GetLayered(overlay) : std::nullopt;
  // Also -1 when the overlay exists but GetLayered has nothing to give for it.
  return layered ? layered->alpha : -1;
}

HWND Program::TimerWindow(const wchar_t* name) const {
  HWND w = nullptr;
  // Another running copy can have a window of the same class and name, so the search resumes after
  // each one that belongs to a different process.
  while ((w = FindWindowExW(HWND_MESSAGE, w, L"STTimerWindow", name)) != nullptr) {
    if (desktop::ProcessOf(w) == Pid()) return w;
  }
  return nullptr;
}

bool Program::HasTaskbarButton() const {
  for (HWND w : TopLevelWindows()) {
    if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER) &&
        !(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
      return true;
    }
  }
  return false;
}

HWND Program::WaitForMessageBox(Ms timeout) const {
  HWND box = nullptr;
  desktop::WaitUntil([&] { return (box = VisibleWindowOfClass(L"#32770")) != nullptr; }, timeout);
  return box;
}

LRESULT Program::SendWithRect(HWND wnd, UINT msg, WPARAM wParam, const RECT& rect) const {
  // A pointer means something only in its own process, so the rectangle is copied into the
  // program's memory and the message carries that address.
  void* const remote = VirtualAllocEx(Process(), nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE,
                                      PAGE_READWRITE);
  if (!remote) return 0;
  DWORD_PTR result = 0;
  if (WriteProcessMemory(Process(), remote, &rect, sizeof rect, nullptr)) {
    // After 5 s, or at once if the window hangs, this gives up; result is then 0, which a caller
    // can't tell from an answer of 0.
    SendMessageTimeoutW(wnd, msg, wParam, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                        5000, &result);
  }
  // MEM_RELEASE frees the whole reservation and requires a size of 0.
  VirtualFreeEx(Process(), remote, 0, MEM_RELEASE);
  return static_cast<LRESULT>(result);
}

}  // namespace e2e
