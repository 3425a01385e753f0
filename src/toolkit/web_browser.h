#pragma once
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>

#include <exception>
#include <functional>
#include <string_view>

#include "com_ptr.h"
#include "component.h"

namespace st {

class BrowserSite;
class BrowserEvents;

// The system's web browser control (CLSID_WebBrowser), hosted in place on its form by
// a client site of our own. The control comes into being at the first navigation or
// when the form's window is made, whichever comes first, with the form's window as its
// parent, and fills the form's client area; it is closed and released when the form's
// window goes. It is silent: no dialog of the page's or the control's ever shows.
class TWebBrowser : public TComponent {
 public:
  TWebBrowser(TForm& owner, const desc::Component& description);
  ~TWebBrowser() override;

  // Navigates to the address alone, the other four parameters omitted. Raises the
  // call's failure code, or the reason the control could not be created. What the
  // control meets while loading (network errors and the like) is its own business.
  void Navigate(std::wstring_view url);

  // A page's request for a new window is always refused; the address it asked for,
  // when the control says, comes here, for the application to hand on or drop.
  std::function<void(std::wstring_view url)> OnNewWindow;

  // The control's interface, or null while there is none.
  IWebBrowser2* DefaultInterface() const noexcept { return browser_.get(); }
  // The sink advised on the control's DWebBrowserEvents2 connection point; null when
  // the control has none or took no sink. What the control calls to fire an event.
  IDispatch* EventSink() const noexcept;
  // The control's own window once it is active in place.
  HWND WindowHandle() const noexcept override;

  void CreateHandle(HWND parent) override;
  void DestroyHandle() override;
  void OwnerResized(int clientWidth, int clientHeight) override;
  bool PreTranslateMessage(MSG& msg) override;

  // Host objects (client sites and event sinks) not yet released by any control.
  static long LiveSites() noexcept;

 private:
  enum class State { None, Creating, Created, Failed, Closed };

  // Raises on failure, after which the component stays without a control.
  void CreateControl();
  void ReleaseControl() noexcept;
  RECT ClientBounds() const;

  State state_ = State::None;
  std::exception_ptr failure_;
  ComPtr<BrowserSite> site_;
  ComPtr<BrowserEvents> events_;
  DWORD eventsCookie_ = 0;
  ComPtr<IOleObject> oleObject_;
  ComPtr<IWebBrowser2> browser_;
  bool counted_ = false;
};

}  // namespace st
