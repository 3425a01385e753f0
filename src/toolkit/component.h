#pragma once
#include <windows.h>

#include <functional>
#include <string_view>

#include "form_schema.h"

namespace st {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// Binds a member handler such as &TForm1::FormCreate to an event.
template <class T>
TNotifyEvent Bind(T* self, void (T::*handler)(TObject*)) {
  return [self, handler](TObject* sender) { (self->*handler)(sender); };
}

class TForm;

// Something a form description declares. It registers itself with its form, which
// creates, paints and destroys it with its own window.
class TComponent : public TObject {
 public:
  TComponent(TForm& owner, const desc::Component& description);
  // Leaves the owner's list, so a form outliving its member components never calls them.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string_view Name() const noexcept { return description_.name; }
  const desc::Component& Description() const noexcept { return description_; }
  TForm& Owner() const noexcept { return owner_; }

  // Called once the owner's window exists, and just before it goes.
  virtual void CreateHandle(HWND /*parent*/) {}
  virtual void DestroyHandle() {}
  // Windowed controls answer with their window, if any.
  virtual HWND WindowHandle() const noexcept { return nullptr; }
  // WM_COMMAND from the control's own window, forwarded by the form.
  virtual void Command(WORD /*notifyCode*/) {}
  // Graphic controls paint on the form.
  virtual void Paint(HDC /*dc*/) {}
  // The owner's DPI changed: lay out again at it, with the owner's new font.
  virtual void DpiChanged() {}
  // The owner's client area changed size.
  virtual void OwnerResized(int /*clientWidth*/, int /*clientHeight*/) {}
  // A queued message for a window of the owner's, before the dialog manager sees it;
  // true when the component took it.
  virtual bool PreTranslateMessage(MSG& /*msg*/) { return false; }

 private:
  TForm& owner_;
  const desc::Component& description_;
};

}  // namespace st
