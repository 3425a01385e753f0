#include "application.h"

#include <algorithm>
#include <utility>

#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "message_box.h"

namespace st {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr UINT kRunQueuedMessage = WM_APP + 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 20;

// The show states a launcher uses for "run minimised"; Wine's start /min passes 2.
bool IsMinimizedShowState(WORD show) {
  return show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE;
}

struct ReportBoxSearch {
  const std::wstring& caption;
};

// A message box is a dialog of the system's class with the title as its caption.
BOOL CALLBACK CloseIfReportBox(HWND w, LPARAM lp) noexcept {
  return Barrier(
      [&] {
        const auto* search = reinterpret_cast<const ReportBoxSearch*>(lp);
        wchar_t cls[16] = {}, caption[256] = {};
        GetClassNameW(w, cls, 16);
        GetWindowTextW(w, caption, 256);
        if (std::wstring_view(cls) == L"#32770" && search->caption == caption) {
          PostMessageW(w, WM_COMMAND, IDOK, 0);
        }
        return TRUE;
      },
      [] { return FALSE; });
}

struct LoopTurn {
  int& depth;
  explicit LoopTurn(int& d) : depth(++d) {}
  ~LoopTurn() { --depth; }
};

BOOL CALLBACK PaintIfVisible(HWND w, LPARAM) noexcept {
  if (IsWindowVisible(w)) UpdateWindow(w);
  return TRUE;
}

}  // namespace

TApplication::TApplication() {
  Application = this;
  SetErrorSink(this);
  SetFormHost(this);
  icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
  RegisterWindowClass(kApplicationClass);
  // Zero-sized and centred, as a taskbar button's window needs no area.
  CreateAttachedWindow(0, kApplicationClass, L"",
                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                       GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                       nullptr, nullptr);
  if (icon_) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
  }
}

TApplication::~TApplication() {
  DestroyForms();
  DestroyAttachedWindow();
  if (Application == this) Application = nullptr;
  if (CurrentErrorSink() == this) SetErrorSink(nullptr);
  if (CurrentFormHost() == this) SetFormHost(nullptr);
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
    } else {
      mainForm_->Show();
    }
    // Whatever is queued for the loop would otherwise come before the first painting,
    // which is the loop's work: a failure in it is reported as from the loop.
    const LoopTurn turn(loopDepth_);
    EnumThreadWindows(GetCurrentThreadId(), &PaintIfVisible, 0);
  }
  while (!terminated_) HandleMessage();
  DestroyForms();
}

void TApplication::Terminate() noexcept {
  terminated_ = true;
  // Every loop on the stack must come to its end; a menu and a report box run loops of
  // their own that know nothing of this flag.
  if (InMenu()) EndMenu();
  if (reporting_) CloseReportBox();
  // Wake a loop that waits in GetMessage, nested ones included.
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TApplication::EndSession() noexcept {
  // The system may end the process as soon as the message has been handled: every form
  // gives back at once what would outlive it.
  if (!std::exchange(sessionEnded_, true)) {
    for (const auto& form : forms_) form->SessionEnding();
  }
  Terminate();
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
  const LoopTurn turn(loopDepth_);
  MSG msg;
  BOOL got;
  if (FaultInjected(FaultPoint::MessageQueue)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    got = -1;
  } else {
    got = GetMessageW(&msg, nullptr, 0, 0);
  }
  if (got == -1) {
    // A queue that cannot be read now cannot be read on the next turn either: the loop
    // ends, reporting why, rather than spin.
    const DWORD code = GetLastError();
    HandleException(std::make_exception_ptr(EOSError(code, SystemErrorMessage(code))));
    ShowReports();
    Terminate();
    return;
  }
  if (got == 0) msg.message = WM_QUIT;
  ProcessMessage(msg);
}

void TApplication::ProcessMessages() {
  const LoopTurn turn(loopDepth_);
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
    Report(DescribeException(e));
  } catch (...) {
    // Nothing sensible is left to report a failing report with.
  }
}

void TApplication::Report(std::wstring text) {
  // A handler that keeps failing says the same again: once is enough.
  if (std::find(reports_.begin(), reports_.end(), text) != reports_.end()) return;
  reports_.push_back(std::move(text));
  if (loopDepth_ == 0) {
    // During start-up no loop runs yet that could show it later.
    ShowReports();
  } else if (reports_.size() == 1) {
    Queue([this] { ShowReports(); });
  }
}

void TApplication::ShowReports() {
  if (reporting_) return;
  reporting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{reporting_};
  // Reports that arrive while one is on screen wait for it, so one box shows at a time.
  // Topmost, whoever owns it: a topmost window at full opacity may cover the screen.
  while (!reports_.empty() && !terminated_) {
    TopmostMessageBox(GetActiveWindow(), reports_.front().c_str(), displayTitle_.c_str(),
                      MB_OK | MB_ICONSTOP);
    reports_.pop_front();
  }
  if (terminated_) reports_.clear();
}

void TApplication::CloseReportBox() noexcept {
  ReportBoxSearch search{displayTitle_};
  EnumThreadWindows(GetCurrentThreadId(), &CloseIfReportBox, reinterpret_cast<LPARAM>(&search));
}

void TApplication::Queue(std::function<void()> action) {
  queued_.push_back(std::move(action));
  if (InMenu()) EndMenu();
  PostMessageW(Handle(), kRunQueuedMessage, 0, 0);
}

bool TApplication::InMenu() const noexcept {
  if (menuLoops_ > 0) return true;
  // Menus the toolkit does not track itself, such as a window's system menu.
  GUITHREADINFO info{sizeof info};
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
         (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

void TApplication::RunQueued() {
  KillTimer(Handle(), kRetryTimer);
  if (terminated_) {
    queued_.clear();
    return;
  }
  if (queued_.empty()) return;
  if (InMenu()) {
    // The menu's loop sees that it was ended at its next turn; look again shortly.
    EndMenu();
    SetTimer(Handle(), kRetryTimer, kRetryMs, nullptr);
    return;
  }
  std::function<void()> action = std::move(queued_.front());
  queued_.pop_front();
  // The rest goes on also while this action runs a modal loop.
  if (!queued_.empty()) PostMessageW(Handle(), kRunQueuedMessage, 0, 0);
  action();
}

TApplication::MenuLoop::MenuLoop() noexcept {
  if (Application) ++Application->menuLoops_;
}

TApplication::MenuLoop::~MenuLoop() {
  if (!Application) return;
  --Application->menuLoops_;
  if (!Application->queued_.empty()) {
    PostMessageW(Application->Handle(), kRunQueuedMessage, 0, 0);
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
        // While another handler runs below this one (a dialog's, a menu's or a report's
        // loop runs inside one), its form is still in use, so the forms wait for the
        // loops to end.
        EndSession();
        if (RunningHandlers() <= 1) DestroyForms();
      }
      return 0;
    case kRunQueuedMessage:
      RunQueued();
      return 0;
    case WM_TIMER:
      if (wParam == kRetryTimer) {
        RunQueued();
        return 0;
      }
      break;
    case WM_CLOSE:
      if (mainForm_) mainForm_->Close();
      return 0;
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

}  // namespace st
