#pragma once
#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "barrier.h"
#include "com_ptr.h"
#include "form_host.h"
#include "unique_handle.h"
#include "window_base.h"

namespace st {

// The one application object: title, icon, the hidden window that carries the
// taskbar button and owns every form, the forms themselves and the message loop.
class TApplication : public TWindowBase, public ErrorSink, public FormHost {
 public:
  TApplication();
  ~TApplication() override;

  // Joins the thread to a single-threaded apartment for the browser control.
  void Initialize();

  // The title as ANSI bytes (the settings section) and as display text; set once.
  void SetTitle(std::string_view ansiTitle, std::wstring_view displayTitle);
  const std::string& Title() const noexcept { return title_; }
  const std::wstring& DisplayTitle() const noexcept { return displayTitle_; }

  HICON Icon() const noexcept { return icon_.get(); }
  HWND Handle() const noexcept { return WindowHandle(); }
  HWND OwnerWindow() const noexcept override { return WindowHandle(); }

  // Constructs the form, stores it in ref before its OnCreate runs, and owns it.
  // The first form created becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    Adopt(ref)->AfterConstruction();
  }
  // As CreateForm, but the form's OnCreate runs from the loop, once the main form has
  // been shown: for a hidden form whose making need not hold up the first sight.
  template <class T>
  void CreateFormOnceShown(T*& ref) {
    Queue([created = Adopt(ref)] { created->AfterConstruction(); });
  }

  TForm* MainForm() const noexcept override { return mainForm_; }

  void Run();
  void Terminate() noexcept override;
  bool Terminated() const noexcept override { return terminated_; }
  void EndSession() noexcept override;
  // Waits for and handles one message.
  void HandleMessage() override;
  // Handles what is queued, without waiting.
  void ProcessMessages();
  // Frees the forms, the last created first.
  void DestroyForms() noexcept;

  // Reports an exception to the user; the caller carries on. Replaceable for tests.
  // The report shows from the message loop once the failing handler has returned, one
  // at a time: a failure already waiting or on screen is not reported again.
  void HandleException(std::exception_ptr e) noexcept override;
  std::function<void(std::exception_ptr)> OnException;

  // Runs the action from the message loop, not inside the caller. A menu of the
  // program that is open is ended first, and the action waits until the menu's loop
  // has returned: a window opened inside that loop would find the menu holding the
  // mouse capture. Handlers that open a window go through here.
  void Queue(std::function<void()> action);
  // True while a menu of this thread is being tracked.
  bool InMenu() const noexcept;

  // Marks a menu's own loop for as long as it runs.
  class MenuLoop {
   public:
    MenuLoop() noexcept;
    ~MenuLoop();
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;
  };

  void Minimize();
  void Restore();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Constructs the form, stores it in ref and owns it; the first becomes the main form.
  template <class T>
  T* Adopt(T*& ref) {
    auto form = std::make_unique<T>();
    ref = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    return ref;
  }
  bool ProcessMessage(MSG& msg);
  void ApplyStartupShowState();
  void RunQueued();
  void Report(std::wstring text);
  void ShowReports();
  void CloseReportBox() noexcept;

  std::unique_ptr<ComInit> com_;
  std::string title_;
  std::wstring displayTitle_;
  UniqueHicon icon_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool sessionEnded_ = false;
  int loopDepth_ = 0;  // 1 in the main loop, more inside a modal one
  int menuLoops_ = 0;
  std::deque<std::function<void()>> queued_;
  std::deque<std::wstring> reports_;  // the first is on screen while reporting_
  bool reporting_ = false;
};

inline TApplication* Application = nullptr;

}  // namespace st
