/*
 * Turns a form description into a real top-level window and runs it from creation to destruction.
 * The constructor only works out sizes, font and brush; the first call of Handle creates the
 * window, moves it to its monitor's DPI and then creates the components' windows. From then on
 * WndProc offers each message to MessageHandler first, handles the common ones itself, partly by
 * passing them to the components, and leaves the rest to the default procedure. Modal loops, the
 * owner window and ending the program go through the host that SetFormHost installed.
 */
#include "form.h"

#include <algorithm>
#include <utility>

#include "barrier.h"
#include "dpi.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form_host.h"
#include "graphics.h"

namespace st {
namespace {

// Main thread only, like everything the toolkit does.
FormHost* g_host = nullptr;

// closeBoxOnly counts for Single alone. The same style must serve the constructor's size
// calculation and CreateParams, or the client area would miss the described size.
DWORD StyleFor(desc::BorderStyle border, bool closeBoxOnly) {
  switch (border) {
    case desc::BorderStyle::None:
      return WS_POPUP;
    case desc::BorderStyle::Dialog:
      return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case desc::BorderStyle::Single:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER |
             (closeBoxOnly ? 0 : WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  }
  return WS_POPUP;
}

DWORD ExStyleFor(desc::BorderStyle border, desc::FormStyle formStyle) {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (border == desc::BorderStyle::Dialog) ex |= WS_EX_DLGMODALFRAME;
  if (formStyle == desc::FormStyle::StayOnTop) ex |= WS_EX_TOPMOST;
  return ex;
}

// The windows a modal form disables: exactly those visible and enabled when it opens.
struct ModalDisableList {
  HWND self;
  std::vector<HWND> windows;
};

// The system calls this, so no exception, such as push_back running out of memory, may leave it.
// FALSE after a failure ends the enumeration.
BOOL CALLBACK CollectEnabledVisible(HWND w, LPARAM lp) noexcept {
  return Barrier(
      [&] {
        auto* list = reinterpret_cast<ModalDisableList*>(lp);
        if (w != list->self && IsWindowVisible(w) && IsWindowEnabled(w)) {
          list->windows.push_back(w);
        }
        return TRUE;
      },
      [] { return FALSE; });
}

}  // namespace

void SetFormHost(FormHost* host) noexcept { g_host = host; }
FormHost* CurrentFormHost() noexcept { return g_host; }

// Components enter the form's list in the order they are constructed; painting follows that order
// and destruction reverses it. The form must outlive its components, since their destructor takes
// them off its list.
TComponent::TComponent(TForm& owner, const desc::Component& description)
    : owner_(owner), description_(description) {
  owner.AddComponent(this);
}

TComponent::~TComponent() { owner_.RemoveComponent(this); }

// The description is kept by reference and must outlive the form. The font is made with dpi_, so
// dpi_ has to stay declared before font_.
TForm::TForm(const wchar_t* className, const desc::Form& d)
    : className_(className),
      description_(d),
      color_(d.color),
      alphaBlend_(d.alphaBlend),
      alphaBlendValue_(static_cast<std::uint8_t>(d.alphaBlendValue)),
      transparentColor_(d.transparentColor),
      transparentColorValue_(d.transparentColorValue),
      borderStyle_(d.borderStyle),
      formStyle_(d.formStyle),
      position_(d.position),
      dpi_(SystemDpi()),
      font_(CreateDescribedFont(d.font, dpi_)) {
  // The description gives the client area, while bounds_ holds the outer rectangle, so the frame
  // is added here. AdjustWindowRectEx moves left and top below zero, hence the differences.
  RECT r{0, 0, Scale(d.clientWidth), Scale(d.clientHeight)};
  AdjustWindowRectEx(&r, StyleFor(borderStyle_, d.closeBoxOnly), FALSE,
                     ExStyleFor(borderStyle_, formStyle_));
  const int left = Scale(d.left), top = Scale(d.top);
  bounds_ = {left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
  RebuildBrush();
  RegisterWindowClass(className_, CS_DBLCLKS);
}

// In this destructor the members of a derived form are already gone. BeforeDestruction has to be
// called earlier if OnDestroy is to find them alive.
TForm::~TForm() {
  if (!destroying_) BeforeDestruction();
}

void TForm::AfterConstruction() {
  if (OnCreate) Barrier([&] { OnCreate(this); }, [] {});
}

void TForm::BeforeDestruction() {
  if (destroying_) return;
  // Set before any handler runs, so that a second call, even one from OnDestroy, does nothing.
  destroying_ = true;
  if (HandleAllocated() && Visible()) ShowWindow(WindowHandle(), SW_HIDE);
  if (OnDestroy) Barrier([&] { OnDestroy(this); }, [] {});
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->DestroyHandle();
  DestroyAttachedWindow();
}

HWND TForm::Handle() {
  if (!HandleAllocated()) CreateWnd();
  return WindowHandle();
}

void TForm::CreateParams(TCreateParams& p) {
  p.caption = std::wstring(description_.caption);
  p.style = StyleFor(borderStyle_, description_.closeBoxOnly) | WS_CLIPCHILDREN;
  p.exStyle = ExStyleFor(borderStyle_, formStyle_);
  // Blending and the colour key need a layered window from the start.
  if (alphaBlend_ || transparentColor_) p.exStyle |= WS_EX_LAYERED;
  p.x = bounds_.left;
  p.y = bounds_.top;
  p.width = bounds_.right - bounds_.left;
  p.height = bounds_.bottom - bounds_.top;
  if (position_ == desc::Position::ScreenCenter) {
    // Centred on the primary monitor: 1920 pixels across and a width of 500 give x = 710.
    p.x = (GetSystemMetrics(SM_CXSCREEN) - p.width) / 2;
    p.y = (GetSystemMetrics(SM_CYSCREEN) - p.height) / 2;
  } else if (position_ == desc::Position::Default) {
    p.x = p.y = CW_USEDEFAULT;
  }
  p.wndParent = g_host ? g_host->OwnerWindow() : nullptr;
}

void TForm::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  // The system's default placement is meant for overlapped windows, so a window without a frame
  // starts at the top left corner.
  if (p.x == static_cast<int>(CW_USEDEFAULT) && !(p.style & WS_CAPTION)) p.x = p.y = 0;
  CreateAttachedWindow(p.exStyle, className_, p.caption.c_str(), p.style, p.x, p.y, p.width,
                       p.height, p.wndParent, nullptr);
  // The system or CreateParams chose the place, so the real rectangle is read back.
  if (position_ != desc::Position::Designed) {
    RECT r;
    GetWindowRect(WindowHandle(), &r);
    bounds_ = r;
  }
  // Laid out for the system's DPI until now, which its monitor need not have.
  if (const int dpi = WindowDpi(WindowHandle()); dpi != dpi_) DpiChanged(dpi, RectAtDpi(dpi));
  // A layered window stays invisible until its attributes are set. The components come after the
  // DPI change, so their windows are created at the final scale.
  ApplyLayeredAttributes();
  std::vector<TComponent*> ordered(components_);
  // Creation order becomes the order in which Tab visits the controls; equal tabOrder values keep
  // their construction order. Sorting a copy leaves painting and destruction order alone.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TComponent* a, const TComponent* b) {
    return a->Description().tabOrder < b->Description().tabOrder;
  });
  for (TComponent* c : ordered) c->CreateHandle(WindowHandle());
}

void TForm::ApplyLayeredAttributes() {
  // Without either feature the window lacks WS_EX_LAYERED, and setting the attributes would fail.
  if (!HandleAllocated() || !(alphaBlend_ || transparentColor_)) return;
  const HWND wnd = WindowHandle();
  const DWORD flags = (alphaBlend_ ? LWA_ALPHA : 0) | (transparentColor_ ? LWA_COLORKEY : 0);
  SetLayeredWindowAttributes(wnd, ColorToRGB(transparentColorValue_),
                             alphaBlend_ ? alphaBlendValue_ : 255, flags);
}

void TForm::RebuildBrush() {
  brush_.reset(CreateSolidBrush(ColorToRGB(color_)));
  if (HandleAllocated()) {
    // The erase flag makes WM_ERASEBKGND fill with the new brush, and UpdateWindow has it painted
    // before this returns.
    InvalidateRect(WindowHandle(), nullptr, TRUE);
    UpdateWindow(WindowHandle());
  }
}

void TForm::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  RebuildBrush();
}

void TForm::SetAlphaBlendValue(std::uint8_t value) {
  if (value == alphaBlendValue_) return;
  alphaBlendValue_ = value;
  ApplyLayeredAttributes();
}

void TForm::SetTransparentColorValue(TColor value) {
  if (value == transparentColorValue_) return;
  transparentColorValue_ = value;
  ApplyLayeredAttributes();
}

void TForm::SetWindowState(TWindowState state) {
  // On a hidden form the state is only remembered; the next Show applies it through ShowCommand.
  windowState_ = state;
  if (HandleAllocated() && Visible()) ShowWindow(WindowHandle(), ShowCommand());
}

int TForm::ShowCommand() const noexcept {
  switch (windowState_) {
    case TWindowState::wsMinimized:
      return SW_SHOWMINIMIZED;
    case TWindowState::wsMaximized:
      return SW_SHOWMAXIMIZED;
    case TWindowState::wsNormal:
      break;
  }
  return SW_SHOWNORMAL;
}

RECT TForm::OuterRect() const {
  RECT r = bounds_;
  if (HandleAllocated()) GetWindowRect(WindowHandle(), &r);
  return r;
}

// The window resized so that its client area keeps its size in 96-dpi units; centred
// where it was if the description centres it, otherwise at the same top left. The
// frame it has is already its monitor's.
RECT TForm::RectAtDpi(int dpi) const {
  RECT client{};
  GetClientRect(WindowHandle(), &client);
  const RECT now = OuterRect();
  // Only the client part scales; the frame is kept. An outer width of 516 around a client width of
  // 500, going from 96 to 144 dpi, gives 16 + 750 = 766. dpi_ must still be the old value, so this
  // has to run before Rescale.
  const int width = (now.right - now.left) - client.right + MulDiv(client.right, dpi, dpi_);
  const int height = (now.bottom - now.top) - client.bottom + MulDiv(client.bottom, dpi, dpi_);
  if (position_ == desc::Position::ScreenCenter) {
    const int x = (now.left + now.right) / 2 - width / 2;
    const int y = (now.top + now.bottom) / 2 - height / 2;
    return {x, y, x + width, y + height};
  }
  return {now.left, now.top, now.left + width, now.top + height};
}

void TForm::Rescale(int dpi) {
  dpi_ = dpi;
  // The old font goes once no control holds it any more.
  const UniqueHfont previous = std::exchange(font_, CreateDescribedFont(description_.font, dpi));
  for (TComponent* c : components_) c->DpiChanged();
  if (HandleAllocated()) InvalidateRect(WindowHandle(), nullptr, TRUE);
}

void TForm::DpiChanged(int dpi, const RECT& suggested) {
  // Rescaling comes first because SetWindowPos sends WM_SIZE at once, and the components must then
  // lay themselves out at the new DPI.
  Rescale(dpi);
  SetWindowPos(WindowHandle(), nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left, suggested.bottom - suggested.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

int TForm::Left() const { return OuterRect().left; }
int TForm::Top() const { return OuterRect().top; }
int TForm::Width() const { return OuterRect().right - OuterRect().left; }
int TForm::Height() const { return OuterRect().bottom - OuterRect().top; }

// Goes through SetBounds, so moving one edge also gives up centring or default placement, even
// before the window exists.
void TForm::SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
void TForm::SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }

void TForm::SetBounds(int left, int top, int width, int height) {
  // Explicit bounds replace any placement the description asked for.
  position_ = desc::Position::Designed;
  bounds_ = {left, top, left + width, top + height};
  if (HandleAllocated()) {
    SetWindowPos(WindowHandle(), nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

bool TForm::Visible() const noexcept {
  return HandleAllocated() && IsWindowVisible(WindowHandle());
}

void TForm::Show() {
  const HWND wnd = Handle();
  if (!IsWindowVisible(wnd)) {
    // Runs only when the form goes from hidden to visible, and before it appears. An exception
    // from it reaches the caller and leaves the form hidden.
    if (OnShow) OnShow(this);
    ShowWindow(wnd, ShowCommand());
    FocusFirstTabStop();
  }
  SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(wnd);
}

void TForm::Hide() {
  if (HandleAllocated()) ShowWindow(WindowHandle(), SW_HIDE);
}

void TForm::Close() {
  // Tested first, so a main form shown modally ends its loop and not the program. ShowModal does
  // the hiding.
  if (modal_) {
    modalResult_ = mrCancel;
  } else if (g_host && g_host->MainForm() == this) {
    g_host->Terminate();
  } else {
    Hide();
  }
}

int TForm::ShowModal() {
  const HWND self = Handle();
  ModalDisableList collect{self, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectEnabledVisible,
                    reinterpret_cast<LPARAM>(&collect));
  // Windows already disabled are not in the list and stay so afterwards. With one modal form
  // opened from another, the inner one gives back the outer form but not the windows the outer one
  // disabled.
  for (HWND w : collect.windows) EnableWindow(w, FALSE);

  modal_ = true;
  modalResult_ = mrNone;
  struct Restore {
    TForm& form;
    std::vector<HWND>& disabled;
    // Runs on exceptions too, from OnShow or the loop. The others are enabled before the form
    // hides, or the system would find none of them to activate and could turn to another program.
    // A window may have been destroyed meanwhile, hence IsWindow.
    ~Restore() {
      for (HWND w : disabled) {
        if (IsWindow(w)) EnableWindow(w, TRUE);
      }
      form.modal_ = false;
      form.Hide();
    }
  } restore{*this, collect.windows};

  Show();
  // If the program is terminating, the loop ends with the result still mrNone.
  while (modalResult_ == mrNone && !(g_host && g_host->Terminated())) {
    g_host->HandleMessage();
  }
  return modalResult_;
}

void TForm::FocusFirstTabStop() {
  if (const HWND first = GetNextDlgTabItem(WindowHandle(), nullptr, FALSE)) SetFocus(first);
}

TComponent* TForm::ComponentOfWindow(HWND wnd) const noexcept {
  for (TComponent* c : components_) {
    if (c->WindowHandle() == wnd) return c;
  }
  return nullptr;
}

bool TForm::MessageHandler(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool TForm::PreTranslateMessage(MSG& msg) {
  for (TComponent* c : components_) {
    if (c->PreTranslateMessage(msg)) return true;
  }
  return false;
}

void TForm::Paint() {
  PaintDC dc(WindowHandle());
  if (FaultInjected(FaultPoint::Paint)) throw Exception(L"Painting failed");
  // Later components draw over earlier ones.
  for (TComponent* c : components_) c->Paint(dc.get());
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A derived form sees every message first and can replace any handling below.
  if (MessageHandler(msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(WindowHandle(), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush_.get());
      // Nonzero tells the system that the background is done.
      return 1;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
      // A minimized window reports no useful client size, and laying out for it would squash the
      // components.
      if (wParam != SIZE_MINIMIZED) {
        for (TComponent* c : components_) c->OwnerResized(LOWORD(lParam), HIWORD(lParam));
      }
      break;
    case WM_DPICHANGED:
      // Only as the system sends it: anyone may send this message.
      if (lParam && HIWORD(wParam) > 0) {
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    case WM_ACTIVATE:
      // The keyboard comes back to the control that had it when the form was left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        lastFocus_ = focus && IsChild(WindowHandle(), focus) ? focus : nullptr;
      } else if (lastFocus_ && IsChild(WindowHandle(), lastFocus_) && IsWindowVisible(lastFocus_) &&
                 IsWindowEnabled(lastFocus_) && !HIWORD(wParam)) {
        SetFocus(lastFocus_);
        // The default handling would move the focus to the form itself, so it is skipped.
        return 0;
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_COMMAND:
      // lParam is the control's window; menu and accelerator commands carry zero and are ignored.
      if (lParam) {
        if (TComponent* c = ComponentOfWindow(reinterpret_cast<HWND>(lParam))) {
          c->Command(HIWORD(wParam));
        }
      }
      return 0;
    case DM_GETDEFID: {
      // Enter presses a button only while it has the focus: no default button.
      const HWND focus = GetFocus();
      if (TComponent* c = ComponentOfWindow(focus);
          c && c->Description().kind == desc::Kind::Button) {
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
      }
      return 0;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Told to a form alone (the Restart Manager closing the program, or a session end
      // that reaches this window first), it ends the program all the same. The form
      // stays until the loops have ended: its own handler is running.
      if (wParam && g_host) g_host->EndSession();
      return 0;
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

}  // namespace st
