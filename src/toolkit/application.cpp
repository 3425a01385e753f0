#include "application.h"

#include "exceptions.h"

namespace st {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

// The show states a launcher uses for "run minimised"; Wine's start /min passes 2.
bool IsMinimizedShowState(WORD show) {
  return show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE;
}

}  // namespace

void HandleException(std::exception_ptr e) noexcept {
  if (Application) {
    Application->HandleException(e);
  } else {
    try {
      MessageBoxW(nullptr, DescribeException(e).c_str(), nullptr, MB_OK | MB_ICONSTOP);
    } catch (...) {
    }
  }
}

TApplication::TApplication() {
  Application = this;
  icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
  RegisterWindowClass(kApplicationClass);
  // Zero-sized and centred, as a taskbar button's window needs no area.
  CreateAttachedWindow(0, kApplicationClass, L"",
                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                       GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                       0, nullptr, nullptr);
  if (icon_) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
  }
}

TApplication::~TApplication() {
  DestroyForms();
  DestroyAttachedWindow();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  if (!com_) com_ = std::make_unique<ComInit>();
}

void TApplication::SetTitle(std::string_view ansiTitle, std::wstring_view displayTitle) {
  title_ = ansiTitle;
  displayTitle_ = displayTitle;
  SetWindowTextW(Handle(), displayTitle_.c_str());
}

void TApplication::ApplyStartupShowState() {
  STARTUPINFOW si{sizeof si};
  GetStartupInfoW(&si);
  if (!(si.dwFlags & STARTF_USESHOWWINDOW) || !mainForm_) return;
  if (si.wShowWindow == SW_SHOWMAXIMIZED) {
    mainForm_->SetWindowState(TWindowState::wsMaximized);
  } else if (IsMinimizedShowState(si.wShowWindow)) {
    mainForm_->SetWindowState(TWindowState::wsMinimized);
  }
}

void TApplication::Run() {
  if (mainForm_) {
    ApplyStartupShowState();
    if (mainForm_->WindowState() == TWindowState::wsMinimized) {
      Minimize();
    } else if (ShowMainForm) {
      mainForm_->Show();
    }
  }
  while (!terminated_) HandleMessage();
  DestroyForms();
}

void TApplication::Terminate() noexcept {
  terminated_ = true;
  // Wake a loop that waits in GetMessage, nested ones included.
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

bool TApplication::ProcessMessage(MSG& msg) {
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (TWindowBase* form = TWindowBase::FromHandle(root); form && form->PreTranslateMessage(msg)) {
    return true;
  }
  // Tab, Enter and Esc navigate the controls of a form that has any.
  if (root && root != msg.hwnd && IsDialogMessageW(root, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TApplication::HandleMessage() {
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } depth(loopDepth_);
  MSG msg;
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == -1) return;
  if (got == 0) msg.message = WM_QUIT;
  ProcessMessage(msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (!terminated_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ProcessMessage(msg);
}

void TApplication::DestroyForms() noexcept {
  while (!forms_.empty()) {
    std::unique_ptr<TForm> form = std::move(forms_.back());
    forms_.pop_back();
    if (form.get() == mainForm_) mainForm_ = nullptr;
    form->BeforeDestruction();
    form.reset();
  }
}

void TApplication::HandleException(std::exception_ptr e) noexcept {
  try {
    if (OnException) {
      OnException(e);
      return;
    }
    MessageBoxW(GetActiveWindow(), DescribeException(e).c_str(), displayTitle_.c_str(),
                MB_OK | MB_ICONSTOP);
  } catch (...) {
    // Nothing sensible is left to report a failing report with.
  }
}

void TApplication::Minimize() { ShowWindow(Handle(), SW_SHOWMINNOACTIVE); }

void TApplication::Restore() {
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  if (mainForm_) {
    mainForm_->SetWindowState(TWindowState::wsNormal);
    mainForm_->Show();
  }
}

LRESULT TApplication::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        Restore();
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) {
        // The system may end the process as soon as this returns. Inside a modal loop
        // a form's handler is still on the stack, so the forms wait for the loops to end.
        Terminate();
        if (loopDepth_ <= 1) DestroyForms();
      }
      return 0;
    case WM_CLOSE:
      if (mainForm_) mainForm_->Close();
      return 0;
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

}  // namespace st
