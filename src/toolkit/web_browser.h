#pragma once
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>

#include <exception>
#include <string_view>

#include "com_ptr.h"
#include "component.h"

namespace st {

// The system's web browser control (CLSID_WebBrowser), hosted in place on its form by
// a client site of our own. The control comes into being at the first navigation or
// when the form's window is made, whichever comes first, with the form's window as its
// parent; it is closed and released when the form's window goes.
class TWebBrowser : public TComponent {
 public:
  TWebBrowser(TForm& owner, const desc::Component& description);
  ~TWebBrowser() override;

  // Navigates to the address alone, the other four parameters omitted. Raises the
  // call's failure code, or the reason the control could not be created. What the
  // control meets while loading (network errors and the like) is its own business.
  void Navigate(std::wstring_view url);

  // The control's interface, or null while there is none.
  IWebBrowser2* DefaultInterface() const noexcept { return browser_.get(); }
  // The control's own window once it is active in place.
  HWND WindowHandle() const noexcept override;

  void CreateHandle(HWND parent) override;
  void DestroyHandle() override;

  // Host objects (client sites) not yet released by any control, for leak checks.
  static long LiveSites() noexcept;

 private:
  enum class State { None, Creating, Created, Failed, Closed };

  // Raises on failure, after which the component stays without a control.
  void CreateControl();
  void ReleaseControl() noexcept;

  RECT bounds_;
  State state_ = State::None;
  std::exception_ptr failure_;
  ComPtr<IOleClientSite> site_;
  ComPtr<IOleObject> oleObject_;
  ComPtr<IWebBrowser2> browser_;
};

}  // namespace st
