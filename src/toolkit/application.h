#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com_ptr.h"
#include "form.h"
#include "unique_handle.h"

namespace st {

// The one application object: title, icon, the hidden window that carries the
// taskbar button and owns every form, the forms themselves and the message loop.
class TApplication : public TWindowBase {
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

  // Constructs the form, stores it in ref before its OnCreate runs, and owns it.
  // The first form created becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    auto form = std::make_unique<T>();
    ref = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    ref->AfterConstruction();
  }

  TForm* MainForm() const noexcept { return mainForm_; }
  bool ShowMainForm = true;

  void Run();
  void Terminate() noexcept;
  bool Terminated() const noexcept { return terminated_; }
  // Waits for and handles one message.
  void HandleMessage();
  // Handles what is queued, without waiting.
  void ProcessMessages();
  // Frees the forms, the last created first.
  void DestroyForms() noexcept;

  // Shows an exception to the user; the caller carries on. Replaceable for tests.
  void HandleException(std::exception_ptr e) noexcept;
  std::function<void(std::exception_ptr)> OnException;

  void Minimize();
  void Restore();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool ProcessMessage(MSG& msg);
  void ApplyStartupShowState();

  std::unique_ptr<ComInit> com_;
  std::string title_;
  std::wstring displayTitle_;
  UniqueHicon icon_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int loopDepth_ = 0;  // 1 in the main loop, more inside a modal one
};

inline TApplication* Application = nullptr;

// Routes an exception to the application's central handler.
void HandleException(std::exception_ptr e) noexcept;

}  // namespace st
