#pragma once
#include <string>

#include "component.h"
#include "unique_handle.h"

namespace st {

// A push button: a tab stop that Enter or Space presses only while it has the focus.
// It is never a default or cancel button.
class TButton : public TComponent {
 public:
  TButton(TForm& owner, const desc::Component& description);

  const std::wstring& Caption() const noexcept { return caption_; }
  // Runs OnClick, as a press does.
  void Click();
  TNotifyEvent OnClick;

  HWND WindowHandle() const noexcept override { return wnd_.get(); }
  void CreateHandle(HWND parent) override;
  void DestroyHandle() override { wnd_.reset(); }
  void DpiChanged() override;
  void Command(WORD notifyCode) override;

 private:
  std::wstring caption_;
  UniqueHwnd wnd_;
};

}  // namespace st
