/*
 * Answers the calls an embedded control makes to its container, many of them with a fixed reply.
 * QueryInterface hands out the interfaces of the one object, and GetWindowContext gives the
 * control its frame and rectangle. SetActiveObject keeps a reference that ActiveObject lends out
 * until it is replaced, the control deactivates or Detach runs. Exec and ShowMessage answer in
 * place of the user.
 */
#include "browser_site.h"

namespace st {
namespace {

std::atomic<long> g_liveHostObjects{0};

// Declared by the headers but missing from MinGW's uuid library.
constexpr GUID kDocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

}  // namespace

BrowserSite::BrowserSite(HWND parent, RECT position) noexcept
    : parent_(parent), position_(position) {
  Counted(+1);
}

BrowserSite::~BrowserSite() { Counted(-1); }

long BrowserSite::Live() noexcept { return g_liveHostObjects; }
void BrowserSite::Counted(long change) noexcept { g_liveHostObjects += change; }

void BrowserSite::Detach() noexcept { activeObject_.reset(); }

HRESULT BrowserSite::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // Several bases derive from IUnknown, so one is picked for good: COM tells objects apart by
  // comparing their IUnknown pointers.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *out = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *out = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *out = static_cast<IOleInPlaceFrame*>(this);
  } else if (iid == IID_IOleCommandTarget) {
    *out = static_cast<IOleCommandTarget*>(this);
  } else if (iid == __uuidof(IDocHostShowUI)) {
    *out = static_cast<IDocHostShowUI*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG BrowserSite::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT BrowserSite::GetWindow(HWND* wnd) {
  if (!wnd) return E_POINTER;
  *wnd = parent_;
  return parent_ ? S_OK : E_FAIL;
}

HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                      LPRECT position, LPRECT clip,
                                      LPOLEINPLACEFRAMEINFO info) {
  // All five are checked before anything is written, so a failing call hands out no reference.
  if (!frame || !doc || !position || !clip || !info) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame pointer handed out carries its own reference, which the control releases.
  AddRef();
  *doc = nullptr;
  *position = position_;
  *clip = position_;
  info->fMDIApp = FALSE;
  // The top-level window above parent_, which may itself be a child window.
  info->hwndFrame = GetAncestor(parent_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT BrowserSite::OnInPlaceDeactivate() {
  activeObject_.reset();
  return S_OK;
}

HRESULT BrowserSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
  activeObject_.reset();
  if (object) {
    // The pointer is stored raw, so the reference the site keeps is taken by hand.
    object->AddRef();
    *activeObject_.put() = object;
  }
  return S_OK;
}

HRESULT BrowserSite::QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) {
  return OLECMDERR_E_UNKNOWNGROUP;
}

HRESULT BrowserSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out) {
  // Null is tested first, as the group is optional and the comparison dereferences it.
  if (!group || *group != kDocHostCommandHandler) return OLECMDERR_E_UNKNOWNGROUP;
  if (id != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;
  // Handled: no box, and the page's scripts go on running.
  if (out) {
    // Frees what the variant held, such as a string, before its type is overwritten.
    VariantClear(out);
    out->vt = VT_BOOL;
    out->boolVal = VARIANT_TRUE;
  }
  return S_OK;
}

HRESULT BrowserSite::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD,
                                 LRESULT* result) {
  // S_OK tells the control that the host dealt with the message, so a confirm counts as answered
  // with OK.
  if (result) *result = IDOK;
  return S_OK;
}

}  // namespace st
