/*
 * Ties a C++ object to a window. CreateAttachedWindow hands the object over as the creation
 * parameter, StaticWndProc stores it in the window's user data at WM_NCCREATE, and later messages
 * go from there to the virtual WndProc. WM_NCDESTROY undoes the tie on both sides, after which the
 * object holds no handle.
 */
#include "window_base.h"

#include "barrier.h"
#include "exceptions.h"

namespace st {

// Derived parts are already gone here, so messages sent during this destruction reach
// TWindowBase::WndProc, not an override.
TWindowBase::~TWindowBase() { DestroyAttachedWindow(); }

void TWindowBase::RegisterWindowClass(const wchar_t* className, UINT classStyle, HCURSOR cursor) {
  WNDCLASSEXW wc{sizeof wc};
  // For a class already registered the first style and cursor stay; those passed now are ignored.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) return;
  wc = {sizeof wc};
  wc.style = classStyle;
  wc.lpfnWndProc = &TWindowBase::StaticWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = cursor;
  wc.lpszClassName = className;
  Win32Check(RegisterClassExW(&wc));
}

HWND TWindowBase::CreateAttachedWindow(DWORD exStyle, const wchar_t* className,
                                       const wchar_t* caption, DWORD style, int x, int y, int w,
                                       int h, HWND parent, HMENU menu) {
  const HWND wnd = CreateWindowExW(exStyle, className, caption, style, x, y, w, h, parent, menu,
                                   GetModuleHandleW(nullptr), this);
  return Win32Check(wnd);
}

void TWindowBase::DestroyAttachedWindow() noexcept {
  if (hwnd_) DestroyWindow(hwnd_);
}

TWindowBase* TWindowBase::FromHandle(HWND wnd) noexcept {
  // Only a window whose procedure is ours keeps our object in its user data.
  if (!wnd || GetWindowLongPtrW(wnd, GWLP_WNDPROC) !=
                  reinterpret_cast<LONG_PTR>(&TWindowBase::StaticWndProc)) {
    return nullptr;
  }
  return reinterpret_cast<TWindowBase*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

LRESULT TWindowBase::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(msg, wParam, lParam);
}

LRESULT CALLBACK TWindowBase::StaticWndProc(HWND wnd, UINT msg, WPARAM wParam,
                                            LPARAM lParam) noexcept {
  auto* self = reinterpret_cast<TWindowBase*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<TWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set before CreateWindowExW returns, since DefaultProc needs the handle for the messages sent
    // during creation.
    self->hwnd_ = wnd;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
  // attached yet.
  if (!self) return DefWindowProcW(wnd, msg, wParam, lParam);
  // The last message never reaches WndProc.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  return Barrier([&] { return self->WndProc(msg, wParam, lParam); },
                 [&] { return DefWindowProcW(wnd, msg, wParam, lParam); });
}

}  // namespace st
