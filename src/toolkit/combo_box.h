#pragma once
#include <string>
#include <vector>

#include "component.h"
#include "unique_handle.h"

namespace st {

// A drop-down list to pick one of its items from, by mouse or keyboard; a tab stop.
class TComboBox : public TComponent {
 public:
  TComboBox(TForm& owner, const desc::Component& description);

  // The items, in order; the window takes them when it is made, or at once.
  void SetItems(std::vector<std::wstring> items);
  // -1: none.
  int ItemIndex() const noexcept;
  void SetItemIndex(int index);
  // The user picked another item.
  TNotifyEvent OnChange;

  HWND WindowHandle() const noexcept override { return wnd_.get(); }
  void CreateHandle(HWND parent) override;
  void DestroyHandle() override { wnd_.reset(); }
  void DpiChanged() override;
  void Command(WORD notifyCode) override;

 private:
  void Fill();

  std::vector<std::wstring> items_;
  int itemIndex_ = -1;
  UniqueHwnd wnd_;
};

}  // namespace st
