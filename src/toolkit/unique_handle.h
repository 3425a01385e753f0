#pragma once
#include <windows.h>

#include <utility>

namespace st {

// Owns one handle and closes it with Traits::Close; move-only.
template <class Traits>
class UniqueHandle {
 public:
  using pointer = typename Traits::pointer;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(pointer h) noexcept : h_(h) {}
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    reset(o.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  pointer get() const noexcept { return h_; }
  explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
  pointer release() noexcept { return std::exchange(h_, Traits::Invalid()); }
  void reset(pointer h = Traits::Invalid()) noexcept {
    const pointer old = std::exchange(h_, h);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

 private:
  pointer h_ = Traits::Invalid();
};

template <class T, BOOL(WINAPI* CloseFn)(T)>
struct NullTraits {
  using pointer = T;
  static constexpr T Invalid() { return nullptr; }
  static void Close(T h) { CloseFn(h); }
};

template <class T>
struct GdiTraits {
  using pointer = T;
  static constexpr T Invalid() { return nullptr; }
  static void Close(T h) { DeleteObject(h); }
};

using UniqueHwnd = UniqueHandle<NullTraits<HWND, DestroyWindow>>;
using UniqueHicon = UniqueHandle<NullTraits<HICON, DestroyIcon>>;
using UniqueHmenu = UniqueHandle<NullTraits<HMENU, DestroyMenu>>;
using UniqueHook = UniqueHandle<NullTraits<HHOOK, UnhookWindowsHookEx>>;
using UniqueHfont = UniqueHandle<GdiTraits<HFONT>>;
using UniqueHbrush = UniqueHandle<GdiTraits<HBRUSH>>;
using UniqueHbitmap = UniqueHandle<GdiTraits<HBITMAP>>;
// A kernel object's handle that is null when there is none (a process, a thread).
using UniqueKernelHandle = UniqueHandle<NullTraits<HANDLE, CloseHandle>>;

// A wait that RegisterWaitForSingleObject made: ended with UnregisterWaitEx, which
// returns only once a callback already running has returned.
struct WaitTraits {
  using pointer = HANDLE;
  static constexpr HANDLE Invalid() { return nullptr; }
  static void Close(HANDLE h) { UnregisterWaitEx(h, INVALID_HANDLE_VALUE); }
};
using UniqueWait = UniqueHandle<WaitTraits>;

// What CreateFile opens: INVALID_HANDLE_VALUE when there is none.
struct FileTraits {
  using pointer = HANDLE;
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueFileHandle = UniqueHandle<FileTraits>;

// BeginPaint/EndPaint for the span of one WM_PAINT.
class PaintDC {
 public:
  explicit PaintDC(HWND wnd) noexcept : wnd_(wnd) { dc_ = BeginPaint(wnd, &ps_); }
  ~PaintDC() { EndPaint(wnd_, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const noexcept { return dc_; }
  const RECT& rcPaint() const noexcept { return ps_.rcPaint; }

 private:
  HWND wnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// GetDC/ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND wnd) noexcept : wnd_(wnd), dc_(GetDC(wnd)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectObjectGuard {
 public:
  SelectObjectGuard(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~SelectObjectGuard() { SelectObject(dc_, old_); }
  SelectObjectGuard(const SelectObjectGuard&) = delete;
  SelectObjectGuard& operator=(const SelectObjectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace st
