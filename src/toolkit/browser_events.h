#pragma once
#include <windows.h>

#include <oaidl.h>

#include <atomic>
#include <functional>
#include <string_view>

namespace st {

// Receives the control's DWebBrowserEvents2 through its connection point. Every
// request for a new window is cancelled, and its address, when the event carries one,
// is passed on; a failed navigation is cancelled, so no error page of the control's
// own appears, and the window stays as it was.
class BrowserEvents final : public IDispatch {
 public:
  using NewWindowHandler = std::function<void(std::wstring_view url)>;

  explicit BrowserEvents(NewWindowHandler onNewWindow) noexcept;
  BrowserEvents(const BrowserEvents&) = delete;
  BrowserEvents& operator=(const BrowserEvents&) = delete;

  // From here on, events still on their way are cancelled but passed on to no one.
  void Detach() noexcept { onNewWindow_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: only Invoke is used by a connection point
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override;

 private:
  ~BrowserEvents();

  std::atomic<ULONG> refs_{1};
  NewWindowHandler onNewWindow_;
};

}  // namespace st
