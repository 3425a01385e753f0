#pragma once
#include <windows.h>

namespace st {

// The one window-procedure trampoline: the object lives in GWLP_USERDATA from
// WM_NCCREATE to WM_NCDESTROY, and no exception leaves WndProc.
class TWindowBase {
 public:
  TWindowBase() = default;
  TWindowBase(const TWindowBase&) = delete;
  TWindowBase& operator=(const TWindowBase&) = delete;
  virtual ~TWindowBase();

  HWND WindowHandle() const noexcept { return hwnd_; }

  // The object attached to one of our windows; null for any other window.
  static TWindowBase* FromHandle(HWND wnd) noexcept;
  // A queued message for this window or its children, before the dialog manager sees
  // it; true when taken.
  virtual bool PreTranslateMessage(MSG& /*msg*/) { return false; }

 protected:
  // Registers the class once per process.
  static void RegisterWindowClass(const wchar_t* className, UINT classStyle = 0,
                                  HCURSOR cursor = LoadCursor(nullptr, IDC_ARROW));
  // Creates the window with this object attached; raises on failure.
  HWND CreateAttachedWindow(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                            DWORD style, int x, int y, int w, int h, HWND parent, HMENU menu);
  void DestroyAttachedWindow() noexcept;

  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM) noexcept;
  HWND hwnd_ = nullptr;
};

}  // namespace st
