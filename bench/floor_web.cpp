// The floor plus what ScreenTint's media window costs by itself: a hidden window that
// hosts the system's web browser control and starts loading the media page, made before
// the overlay is shown, as ScreenTint does. Its figures less the floor's are the browser
// control's own share, so that ScreenTint's remaining cost can be told apart from it.
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>

#include "com_ptr.h"
#include "floor_overlay.h"
#include "unique_handle.h"

namespace {

constexpr int kBrowserSize = 500;

// The least site an in-place browser control accepts; it lives as long as the process.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  explicit Site(HWND host) : host_(host) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (shared by the in-place site and frame)
  STDMETHODIMP GetWindow(HWND* out) override {
    *out = host_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    *frame = this;
    *doc = nullptr;
    *pos = *clip = {0, 0, kBrowserSize, kBrowserSize};
    info->fMDIApp = FALSE;
    info->hwndFrame = host_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow, IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  HWND host_;
};

// Starts the page loading in a browser control inside `host`; failures leave it empty,
// as ScreenTint's media window stays empty without its page.
st::ComPtr<IOleObject> LoadPage(HWND host) {
  static Site site(host);
  st::ComPtr<IOleObject> object;
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              object.put_void()))) {
    return object;
  }
  object->SetClientSite(&site);
  RECT r{0, 0, kBrowserSize, kBrowserSize};
  object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host, &r);
  st::ComPtr<IWebBrowser2> browser;
  if (SUCCEEDED(object.As(browser))) {
    BSTR url = SysAllocString(L"" ST_MEDIA_PAGE_URL);
    browser->Navigate(url, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(url);
  }
  return object;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const st::ComInit com;
  if (FAILED(com.result())) return 1;

  const HWND wnd = floor_overlay::Create(instance, CreateSolidBrush(floor_overlay::kTint));
  WNDCLASSW hc{};
  hc.lpfnWndProc = DefWindowProcW;
  hc.hInstance = instance;
  hc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  hc.lpszClassName = L"FloorWebHost";
  RegisterClassW(&hc);

  // The media window's size: 342 x 266 client, fixed frame, close box.
  RECT frame{0, 0, 342, 266};
  AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
  const st::UniqueHwnd host(CreateWindowExW(
      WS_EX_TOOLWINDOW, hc.lpszClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
      WS_CLIPCHILDREN, 0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr,
      nullptr, instance, nullptr));
  if (!wnd || !host) return 1;
  const st::ComPtr<IOleObject> browser = LoadPage(host.get());

  floor_overlay::Show(wnd);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (browser) {
    browser->Close(OLECLOSE_NOSAVE);
    browser->SetClientSite(nullptr);
  }
  return 0;
}
