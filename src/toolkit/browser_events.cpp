/*
 * Turns the browser control's event calls into cancelled actions and, for a new window with an
 * address, a call to the owner's handler. Invoke finds its arguments with Argument, sets the flag
 * through Cancel and reads the address with Text; the last two accept null, so a missing argument
 * needs no check in between. Each sink is counted in BrowserSite's shared counter from constructor
 * to destructor.
 */
#include "browser_events.h"

#include <exdisp.h>
#include <exdispid.h>

#include "barrier.h"
#include "browser_site.h"

namespace st {
namespace {

// The argument at a parameter's position: a dispatch call lists them last to first.
VARIANT* Argument(DISPPARAMS* params, UINT position, UINT count) noexcept {
  if (!params || params->cArgs != count || !params->rgvarg) return nullptr;
  // With a count of 5, position 4 is rgvarg[0] and position 1 is rgvarg[3].
  return &params->rgvarg[count - 1 - position];
}

void Cancel(VARIANT* cancel) noexcept {
  // The type must match exactly, as pboolVal shares its storage with the union's other members.
  if (cancel && cancel->vt == (VT_BYREF | VT_BOOL) && cancel->pboolVal) {
    *cancel->pboolVal = VARIANT_TRUE;
  }
}

std::wstring_view Text(const VARIANT* v) noexcept {
  if (!v) return {};
  // The view borrows the event's string, so it is valid only as long as the event's arguments are.
  if (v->vt == VT_BSTR && v->bstrVal) return {v->bstrVal, SysStringLen(v->bstrVal)};
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) return Text(v->pvarVal);
  return {};
}

}  // namespace

BrowserEvents::BrowserEvents(NewWindowHandler onNewWindow) noexcept
    : onNewWindow_(std::move(onNewWindow)) {
  BrowserSite::Counted(+1);
}

BrowserEvents::~BrowserEvents() { BrowserSite::Counted(-1); }

HRESULT BrowserEvents::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG BrowserEvents::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT BrowserEvents::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT BrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                              EXCEPINFO*, UINT*) {
  switch (id) {
    case DISPID_NEWWINDOW2:  // (ppDisp, Cancel)
      Cancel(Argument(params, 1, 2));
      break;
    case DISPID_NEWWINDOW3: {  // (ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
      VARIANT* cancel = Argument(params, 1, 5);
      if (!cancel) break;
      // Set before the handler runs, so the request stays cancelled even if the handler throws.
      Cancel(cancel);
      const std::wstring_view url = Text(Argument(params, 4, 5));
      Barrier(
          [&] {
            // A copy: the handler may detach this sink while it runs.
            const NewWindowHandler handler = onNewWindow_;
            if (handler && !url.empty()) handler(url);
          },
          [] {});
      break;
    }
    case DISPID_NAVIGATEERROR:  // (pDisp, URL, Frame, StatusCode, Cancel)
      Cancel(Argument(params, 4, 5));
      break;
    default:
      break;
  }
  return S_OK;
}

}  // namespace st
