/*
 * Builds a number field from a system edit control and a hand-drawn child window with two buttons.
 * The edit is subclassed, so its messages pass through EditProc to EditMessage, which filters
 * characters, turns arrow keys into steps and corrects the number when the focus leaves; the
 * buttons call the same Step. While the window exists its text is what counts: Value parses it
 * anew and Step writes it back, and text_ carries it from one window to the next.
 */
#include "spin_edit.h"

#include <commctrl.h>

#include "barrier.h"
#include "control.h"
#include "decimal_text.h"
#include "exceptions.h"
#include "form.h"
#include "graphics.h"
#include "running_windows.h"
#include "spin_rules.h"
#include "window_base.h"

namespace st {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr int kButtonsWidth96 = 15;
constexpr wchar_t kButtonsClass[] = L"TSpinButtons";

// comctl32's subclassing, looked up once rather than imported. By the first call the
// edit's creation has loaded comctl32 (the manifest sends the class there), so this only
// finds it.
struct Subclassing {
  using SetFn = decltype(&::SetWindowSubclass);
  using RemoveFn = decltype(&::RemoveWindowSubclass);
  using NextFn = decltype(&::DefSubclassProc);
  SetFn set = RuntimeFunctionOf<SetFn>(pe::RuntimeFunction::SetWindowSubclass);
  RemoveFn remove = RuntimeFunctionOf<RemoveFn>(pe::RuntimeFunction::RemoveWindowSubclass);
  NextFn next = RuntimeFunctionOf<NextFn>(pe::RuntimeFunction::DefSubclassProc);
  bool Complete() const { return set && remove && next; }
};

// The lookup runs at the first call, which CreateHandle makes after the edit exists, and its
// results, nulls included, are kept for good.
const Subclassing& Comctl32() {
  static const Subclassing functions;
  return functions;
}

LRESULT NextProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Comctl32().next(wnd, msg, wParam, lParam);
}

wchar_t UserDecimalSeparator() {
  wchar_t buf[8] = {};
  // The count includes the terminating null, so 1 is an empty separator and 0 a failure; both fall
  // back to a point.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 1) return buf[0];
  return L'.';
}

}  // namespace

// The two buttons, drawn by hand so that a held one repeats on our own timer.
class TSpinEdit::Buttons : public TWindowBase {
 public:
  explicit Buttons(TSpinEdit& owner) : owner_(owner) {
    RegisterWindowClass(kButtonsClass);
  }

  void Create(HWND edit, const RECT& r) {
    CreateAttachedWindow(0, kButtonsClass, L"", WS_CHILD | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, edit, nullptr);
  }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_LBUTTONDOWN:
        Press(PartAt(Y(lParam)));
        return 0;
      case WM_MOUSEMOVE:
        Track(static_cast<short>(LOWORD(lParam)), Y(lParam));
        return 0;
      case WM_LBUTTONUP:
      case WM_CANCELMODE:
        Release();
        return 0;
      case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture; anything but this one ends the press.
        if (reinterpret_cast<HWND>(lParam) != WindowHandle()) Release();
        return 0;
      case WM_TIMER:
        if (wParam == kRepeatTimer) Repeat();
        return 0;
      default:
        break;
    }
    return DefaultProc(msg, wParam, lParam);
  }

 private:
  enum class Part { None, Up, Down };

  // Signed, because a captured mouse also reports places above the window: -3 must not become
  // 65533.
  static int Y(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

  RECT PartRect(Part part) const {
    RECT r;
    GetClientRect(WindowHandle(), &r);
    // With a height of 21 the middle is 10: Up gets rows 0 to 9, Down rows 10 to 20.
    const int middle = r.bottom / 2;
    if (part == Part::Up) r.bottom = middle;
    if (part == Part::Down) r.top = middle;
    return r;
  }

  Part PartAt(int y) const { return y < PartRect(Part::Up).bottom ? Part::Up : Part::Down; }

  void Paint() {
    PaintDC dc(WindowHandle());
    for (const Part part : {Part::Up, Part::Down}) {
      RECT r = PartRect(part);
      const UINT pushed = part == pressed_ && over_ ? DFCS_PUSHED : 0;
      DrawFrameControl(dc.get(), &r, DFC_SCROLL,
                       (part == Part::Up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | pushed);
    }
  }

  void Press(Part part) {
    const HWND edit = owner_.WindowHandle();
    if (GetFocus() != edit) SetFocus(edit);
    pressed_ = part;
    over_ = true;
    SetCapture(WindowHandle());
    InvalidateRect(WindowHandle(), nullptr, FALSE);
    SetTimer(WindowHandle(), kRepeatTimer, kRepeatDelayMs, nullptr);
    owner_.Step(part == Part::Up ? 1 : -1);
  }

  // The held button repeats only while the pointer stays on it.
  void Track(int x, int y) {
    if (pressed_ == Part::None) return;
    RECT r = PartRect(pressed_);
    const bool over = PtInRect(&r, POINT{x, y}) != FALSE;
    if (over == over_) return;
    over_ = over;
    InvalidateRect(WindowHandle(), nullptr, FALSE);
  }

  void Repeat() {
    if (pressed_ == Part::None) {
      KillTimer(WindowHandle(), kRepeatTimer);
      return;
    }
    // Setting the same timer id replaces the longer first delay, so a held button steps at about
    // 0, 400, 500 and 600 ms. The timer runs on while the pointer is off the button, so stepping
    // resumes when it returns.
    SetTimer(WindowHandle(), kRepeatTimer, kRepeatIntervalMs, nullptr);
    if (over_) owner_.Step(pressed_ == Part::Up ? 1 : -1);
  }

  void Release() {
    if (pressed_ == Part::None) return;
    // Cleared first: ReleaseCapture sends WM_CAPTURECHANGED straight away, and the nested Release
    // must find nothing pressed.
    pressed_ = Part::None;
    KillTimer(WindowHandle(), kRepeatTimer);
    if (GetCapture() == WindowHandle()) ReleaseCapture();
    InvalidateRect(WindowHandle(), nullptr, FALSE);
  }

  TSpinEdit& owner_;
  Part pressed_ = Part::None;
  bool over_ = false;
};

TSpinEdit::TSpinEdit(TForm& owner, const desc::Component& d)
    : TComponent(owner, d),
      minValue_(d.minValue),
      maxValue_(d.maxValue),
      text_(DecimalText(SpinClamp(d.value, d.minValue, d.maxValue))) {}

// The edit's subclass holds a bare pointer to this object, so the window must go before the object
// does.
TSpinEdit::~TSpinEdit() { DestroyHandle(); }

HWND TSpinEdit::ButtonsHandle() const noexcept {
  return buttons_ ? buttons_->WindowHandle() : nullptr;
}

void TSpinEdit::CreateHandle(HWND parent) {
  decimalSeparator_ = UserDecimalSeparator();
  const RECT r = ScaledBounds(*this);
  const DWORD tabStop = Description().tabStop ? WS_TABSTOP : 0;
  edit_.reset(Win32Check(CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", text_.c_str(),
      WS_CHILD | WS_VISIBLE | tabStop | WS_GROUP | WS_CLIPCHILDREN | ES_LEFT | ES_AUTOHSCROLL,
      r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(*this))), GetModuleHandleW(nullptr),
      nullptr)));
  const Subclassing& comctl32 = Comctl32();
  // Procedure and id together name the subclass, so EditProc must remove it with the same pair.
  Win32Check(comctl32.Complete() && comctl32.set(edit_.get(), &TSpinEdit::EditProc, kSubclassId,
                                                 reinterpret_cast<DWORD_PTR>(this)));
  ApplyFormFont(edit_.get(), Owner());
  buttons_ = std::make_unique<Buttons>(*this);
  buttons_->Create(edit_.get(), ReserveButtonsArea());
}

// The buttons fill the edit's right end, which its text keeps clear of.
RECT TSpinEdit::ReserveButtonsArea() {
  RECT client;
  GetClientRect(edit_.get(), &client);
  const int width = Owner().Scale(kButtonsWidth96);
  // The right margin travels in the high word. For a client area of 80 by 20 and a width of 15 the
  // buttons get 65 to 80.
  SendMessageW(edit_.get(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
  return {client.right - width, 0, client.right, client.bottom};
}

void TSpinEdit::DpiChanged() {
  if (!edit_) return;
  FitControlToDpi(edit_.get(), *this);
  const RECT r = ReserveButtonsArea();
  SetWindowPos(buttons_->WindowHandle(), nullptr, r.left, r.top, r.right - r.left,
               r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSpinEdit::DestroyHandle() {
  // Saved while the edit still exists, so a later CreateHandle shows what the user typed.
  if (edit_) text_ = Text();
  buttons_.reset();
  edit_.reset();
}

std::wstring TSpinEdit::Text() const {
  if (!edit_) return text_;
  // Room for the terminator, then cut to what was copied, as the reported length may exceed the
  // real one.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_.get())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(edit_.get(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void TSpinEdit::SetText(std::wstring_view text) {
  // Kept also while the window exists: SetWindowTextW needs a terminated string, which a view need
  // not be. Typing does not update it, so Text reads the window.
  text_ = text;
  if (edit_) SetWindowTextW(edit_.get(), text_.c_str());
}

int TSpinEdit::Value() const { return SpinValueOf(Text(), minValue_); }

void TSpinEdit::SetValue(int value) {
  SetText(DecimalText(SpinClamp(value, minValue_, maxValue_)));
}

void TSpinEdit::Step(int delta) {
  SetText(DecimalText(SpinStep(Value(), delta, minValue_, maxValue_)));
  // Typing goes on after the new number.
  if (edit_) SendMessageW(edit_.get(), EM_SETSEL, text_.size(), text_.size());
}

void TSpinEdit::ExitField() {
  if (const auto pulled = SpinExitValue(Text(), minValue_, maxValue_)) SetValue(*pulled);
}

void TSpinEdit::Beep() { MessageBeep(0); }

LRESULT CALLBACK TSpinEdit::EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) noexcept {
  if (msg == WM_NCDESTROY) {
    // The window's last message: the subclass has to be off before the window is gone.
    Comctl32().remove(wnd, &TSpinEdit::EditProc, kSubclassId);
    return NextProc(wnd, msg, wParam, lParam);
  }
  // This callback is noexcept, so an exception from EditMessage must be stopped in Barrier, or the
  // program would end.
  return Barrier(
      [&] { return reinterpret_cast<TSpinEdit*>(self)->EditMessage(wnd, msg, wParam, lParam); },
      [&] { return NextProc(wnd, msg, wParam, lParam); });
}

LRESULT TSpinEdit::EditMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CHAR:
      // Control characters such as backspace arrive here as well, so SpinAcceptsChar decides on
      // them too.
      if (!SpinAcceptsChar(static_cast<wchar_t>(wParam), decimalSeparator_)) {
        Beep();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        Step(wParam == VK_UP ? 1 : -1);
        return 0;
      }
      // Enter belongs to the field, not to a button: its character is refused.
      if (wParam == VK_RETURN) return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = NextProc(wnd, msg, wParam, lParam);
      const auto* m = reinterpret_cast<const MSG*>(lParam);
      // The edit's own codes are kept; the added one, given only for Enter, stops the dialog
      // handling from taking the key for its default button. lParam is null for a general query.
      if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = NextProc(wnd, msg, wParam, lParam);
      ExitField();
      return result;
    }
    default:
      break;
  }
  return NextProc(wnd, msg, wParam, lParam);
}

}  // namespace st
