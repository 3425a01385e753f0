/*
 * Hosts the control through a small state machine: None becomes Creating, then Created or Failed,
 * and DestroyHandle ends it at Closed. CreateHandle and Navigate both lead to CreateControl, which
 * makes the site, the control and the event sink in that order. ReleaseControl takes them apart
 * and serves the failure path, DestroyHandle and the destructor alike. A creation failure is kept
 * in failure_, so that a later Navigate raises it again instead of trying anew.
 */
#include "web_browser.h"

#include <exdispid.h>
#include <ocidl.h>

#include <string>

#include "barrier.h"
#include "browser_emulation.h"
#include "browser_events.h"
#include "browser_site.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "geometry.h"
#include "graphics.h"

namespace st {
namespace {

// A BSTR owned for the length of one call.
class Bstr {
 public:
  // Copies by length, so the view need not end in a null character.
  explicit Bstr(std::wstring_view text)
      : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!s_) HrCheck(E_OUTOFMEMORY);
  }
  ~Bstr() { SysFreeString(s_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const noexcept { return s_; }

 private:
  BSTR s_;
};

// How COM callers leave out an optional parameter.
VARIANT Omitted() noexcept {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// The control's connection point for its DWebBrowserEvents2, if it has one.
ComPtr<IConnectionPoint> EventsConnectionPoint(const ComPtr<IOleObject>& control) {
  ComPtr<IConnectionPointContainer> container;
  ComPtr<IConnectionPoint> point;
  if (SUCCEEDED(control.As(container))) {
    container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put());
  }
  return point;
}

}  // namespace

TWebBrowser::TWebBrowser(TForm& owner, const desc::Component& d) : TComponent(owner, d) {}

TWebBrowser::~TWebBrowser() { ReleaseControl(); }

long TWebBrowser::LiveSites() noexcept { return BrowserSite::Live(); }

HWND TWebBrowser::WindowHandle() const noexcept {
  ComPtr<IOleInPlaceObject> inPlace;
  HWND wnd = nullptr;
  if (SUCCEEDED(oleObject_.As(inPlace)) && SUCCEEDED(inPlace->GetWindow(&wnd))) return wnd;
  return nullptr;
}

IDispatch* TWebBrowser::EventSink() const noexcept {
  return eventsCookie_ != 0 ? events_.get() : nullptr;
}

RECT TWebBrowser::ClientBounds() const {
  RECT client{};
  GetClientRect(Owner().WindowHandle(), &client);
  return client;
}

void TWebBrowser::CreateHandle(HWND) {
  // While the control is being made, the form's window comes into being for it.
  if (state_ != State::None) return;
  // A failure stops here, so the form's window still comes up; CreateControl has kept it for
  // Navigate to raise.
  Barrier([&] { CreateControl(); }, [] {});
}

void TWebBrowser::DestroyHandle() {
  ReleaseControl();
  state_ = State::Closed;
}

void TWebBrowser::CreateControl() {
  // Set before Owner().Handle(), which may make the form's window and so call CreateHandle on this
  // object again; that call then returns at once.
  state_ = State::Creating;
  try {
    const HWND parent = Owner().Handle();
    const RECT bounds = ClientBounds();
    *site_.put() = new BrowserSite(parent, bounds);
    // Asked for before the control exists, since the engine reads it then.
    BrowserEmulation::ControlCreated();
    // Set only once ControlCreated has returned, so that ReleaseControl matches it with exactly
    // one ControlReleased, even when a later step here fails.
    counted_ = true;
    HrCheck(FaultInjected(FaultPoint::BrowserCreate)
                ? REGDB_E_CLASSNOTREG
                : CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   oleObject_.put_void()));
    IOleClientSite* const site = site_.get();
    DWORD misc = 0;
    oleObject_->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // A control with this flag wants its site before InitNew; the others get it afterwards. Either
    // way it is set once, before activation.
    const bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst) HrCheck(oleObject_->SetClientSite(site));
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(oleObject_.As(persist))) HrCheck(persist->InitNew());
    if (!siteFirst) HrCheck(oleObject_->SetClientSite(site));
    const int dpi = Owner().Dpi();
    // SetExtent takes hundredths of a millimetre, 2540 to the inch: 960 pixels at 96 dpi are 10
    // inches, or 25400.
    SIZEL extent{PixelsToHimetric(bounds.right - bounds.left, dpi),
                 PixelsToHimetric(bounds.bottom - bounds.top, dpi)};
    oleObject_->SetExtent(DVASPECT_CONTENT, &extent);
    HrCheck(oleObject_.As(browser_));
    HrCheck(browser_->put_Silent(VARIANT_TRUE));

    const ComPtr<IConnectionPoint> point = EventsConnectionPoint(oleObject_);
    if (point) {
      *events_.put() = new BrowserEvents([this](std::wstring_view url) {
        if (OnNewWindow) OnNewWindow(url);
      });
      // Without events the browser still works, so this is no failure. Cookie 0 stands for "not
      // advised": EventSink then gives null and ReleaseControl skips Unadvise.
      if (FAILED(point->Advise(events_.get(), &eventsCookie_))) eventsCookie_ = 0;
    }

    RECT position = bounds;
    HrCheck(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, parent, &position));
    state_ = State::Created;
  } catch (...) {
    ReleaseControl();
    state_ = State::Failed;
    failure_ = std::current_exception();
    throw;
  }
}

// Works on a half-made control and may run twice, since each step checks its member first. The
// sink and the site are detached before the control is closed, because the sink's callback holds
// this object as a plain pointer and the control may keep its references longer.
void TWebBrowser::ReleaseControl() noexcept {
  if (events_) {
    events_->Detach();
    if (eventsCookie_ != 0) {
      // The connection point is not kept but asked for again, so this must come before oleObject_
      // is reset.
      if (const ComPtr<IConnectionPoint> point = EventsConnectionPoint(oleObject_)) {
        point->Unadvise(eventsCookie_);
      }
      eventsCookie_ = 0;
    }
  }
  if (site_) site_->Detach();
  if (oleObject_) {
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(oleObject_.As(inPlace))) inPlace->InPlaceDeactivate();
    oleObject_->Close(OLECLOSE_NOSAVE);
    oleObject_->SetClientSite(nullptr);
  }
  browser_.reset();
  oleObject_.reset();
  events_.reset();
  site_.reset();
  if (counted_) BrowserEmulation::ControlReleased();
  counted_ = false;
}

void TWebBrowser::OwnerResized(int clientWidth, int clientHeight) {
  // From here on site_ is set too: it is made before the control and released with it.
  if (!oleObject_) return;
  const RECT bounds{0, 0, clientWidth, clientHeight};
  site_->SetPosition(bounds);
  ComPtr<IOleInPlaceObject> inPlace;
  if (SUCCEEDED(oleObject_.As(inPlace))) inPlace->SetObjectRects(&bounds, &bounds);
}

bool TWebBrowser::PreTranslateMessage(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  const HWND control = WindowHandle();
  // IsChild is false for the window itself, hence the separate comparison.
  if (!control || (msg.hwnd != control && !IsChild(control, msg.hwnd))) return false;
  // The page has first refusal: Tab, arrows and shortcuts move within it.
  if (IOleInPlaceActiveObject* active = site_ ? site_->ActiveObject() : nullptr) {
    if (active->TranslateAccelerator(&msg) == S_OK) return true;
  }
  // What it leaves is typing in the page: the dialog manager would take Tab, Enter
  // and the arrows for the form instead.
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TWebBrowser::Navigate(std::wstring_view url) {
  if (state_ == State::None) CreateControl();
  if (state_ == State::Failed) std::rethrow_exception(failure_);
  // Left here are Creating, a call from within the creation, and Closed, after the form's window
  // has gone.
  if (state_ != State::Created) {
    HrCheck(E_UNEXPECTED);
  }
  const Bstr address(url);
  VARIANT omitted = Omitted();
  HrCheck(FaultInjected(FaultPoint::BrowserNavigate)
              ? E_FAIL
              : browser_->Navigate(address.get(), &omitted, &omitted, &omitted, &omitted));
}

}  // namespace st
