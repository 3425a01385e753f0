#include "web_browser.h"

#include <atomic>
#include <string>

#include "barrier.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "geometry.h"
#include "graphics.h"

namespace st {
namespace {

std::atomic<long> g_liveSites{0};

// The container side of in-place hosting: client site, in-place site and frame in one
// object, as the control needs no separate document window. No method calls anything
// that raises, so none needs the barrier; noexcept keeps it that way.
class BrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  BrowserSite(HWND parent, RECT position) noexcept : parent_(parent), position_(position) {
    ++g_liveSites;
  }
  BrowserSite(const BrowserSite&) = delete;
  BrowserSite& operator=(const BrowserSite&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) noexcept override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() noexcept override { return E_NOTIMPL; }

  // IOleWindow, shared by the in-place site and the frame
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* wnd) noexcept override {
    if (!wnd) return E_POINTER;
    *wnd = parent_;
    return parent_ ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) noexcept override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                             LPRECT position, LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO info) noexcept override {
    if (!frame || !doc || !position || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *doc = nullptr;
    *position = position_;
    *clip = position_;
    info->fMDIApp = FALSE;
    info->hwndFrame = GetAncestor(parent_, GA_ROOT);
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() noexcept override { return E_NOTIMPL; }
  // The layout is fixed by the form description; the control keeps its rectangle.
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) noexcept override { return S_OK; }

  // IOleInPlaceUIWindow: no toolbars and no menus in this frame
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) noexcept override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) noexcept override {
    return INPLACE_E_NOTOOLSPACE;
  }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) noexcept override {
    return OLE_E_INVALIDRECT;
  }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) noexcept override {
    return S_OK;
  }

  // IOleInPlaceFrame
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) noexcept override { return S_FALSE; }

 private:
  ~BrowserSite() { --g_liveSites; }

  std::atomic<ULONG> refs_{1};
  HWND parent_;
  RECT position_;
};

// A BSTR owned for the length of one call.
class Bstr {
 public:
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

}  // namespace

TWebBrowser::TWebBrowser(TForm& owner, const desc::Component& d) : TComponent(owner, d) {
  const int left = Scale(d.left), top = Scale(d.top);
  bounds_ = {left, top, left + Scale(d.width), top + Scale(d.height)};
}

TWebBrowser::~TWebBrowser() { ReleaseControl(); }

long TWebBrowser::LiveSites() noexcept { return g_liveSites; }

HWND TWebBrowser::WindowHandle() const noexcept {
  ComPtr<IOleInPlaceObject> inPlace;
  HWND wnd = nullptr;
  if (SUCCEEDED(oleObject_.As(inPlace)) && SUCCEEDED(inPlace->GetWindow(&wnd))) return wnd;
  return nullptr;
}

void TWebBrowser::CreateHandle(HWND) {
  // While the control is being made, the form's window comes into being for it.
  if (state_ != State::None) return;
  Barrier([&] { CreateControl(); }, [] {});
}

void TWebBrowser::DestroyHandle() {
  ReleaseControl();
  state_ = State::Closed;
}

void TWebBrowser::CreateControl() {
  state_ = State::Creating;
  try {
    const HWND parent = Owner().Handle();
    *site_.put() = static_cast<IOleClientSite*>(new BrowserSite(parent, bounds_));
    HrCheck(FaultInjected(FaultPoint::BrowserCreate)
                ? REGDB_E_CLASSNOTREG
                : CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   oleObject_.put_void()));
    HrCheck(oleObject_->SetClientSite(site_.get()));
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(oleObject_.As(persist))) HrCheck(persist->InitNew());
    // The extent the control keeps as its own persisted size.
    const int dpi = ScreenDpi();
    SIZEL extent{PixelsToHimetric(bounds_.right - bounds_.left, dpi),
                 PixelsToHimetric(bounds_.bottom - bounds_.top, dpi)};
    oleObject_->SetExtent(DVASPECT_CONTENT, &extent);
    HrCheck(oleObject_.As(browser_));
    RECT position = bounds_;
    HrCheck(
        oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, parent, &position));
    state_ = State::Created;
  } catch (...) {
    ReleaseControl();
    state_ = State::Failed;
    failure_ = std::current_exception();
    throw;
  }
}

void TWebBrowser::ReleaseControl() noexcept {
  if (oleObject_) {
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(oleObject_.As(inPlace))) inPlace->InPlaceDeactivate();
    oleObject_->Close(OLECLOSE_NOSAVE);
    oleObject_->SetClientSite(nullptr);
  }
  browser_.reset();
  oleObject_.reset();
  site_.reset();
}

void TWebBrowser::Navigate(std::wstring_view url) {
  if (state_ == State::None) CreateControl();
  if (state_ == State::Failed) std::rethrow_exception(failure_);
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
