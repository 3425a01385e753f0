// How the browser control is hosted: silent, sized to its form, first refusal of keys,
// new windows refused, and the engine's document mode asked for only while needed.
// Where Wine's control (which has no HTML engine here) cannot produce an event or a
// call, the test makes it through the same interface the control would call.
#include <gtest/gtest.h>
#include <windows.h>

#include <docobj.h>
#include <exdispid.h>
#include <mshtmhst.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit3.h"
#include "application.h"
#include "browser_host_form.h"
#include "browser_emulation.h"
#include "browser_stand_in.h"
#include "com_ptr.h"
#include "exceptions.h"
#include "form.h"
#include "web_address.h"
#include "web_browser.h"
#include "registry.h"
#include "screen.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using desktop::WaitUntil;
using st::ComPtr;
using testing_support::TBrowserHost;

ComPtr<IOleClientSite> SiteOf(IWebBrowser2* control) {
  ComPtr<IOleObject> object;
  ComPtr<IOleClientSite> site;
  if (SUCCEEDED(control->QueryInterface(IID_IOleObject, object.put_void()))) {
    object->GetClientSite(site.put());
  }
  return site;
}

// Fires one DWebBrowserEvents2 event as the control does: arguments last to first,
// Cancel by reference. Returns what the sink left in Cancel.
VARIANT_BOOL Fire(IDispatch* sink, DISPID id, const std::wstring& url) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  BSTR address = SysAllocString(url.c_str());
  BSTR context = SysAllocString(L"http://127.0.0.1/");
  IDispatch* newWindow = nullptr;
  std::vector<VARIANT> args;
  auto push = [&](VARTYPE vt, auto setter) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    setter(v);
    args.insert(args.begin(), v);  // last parameter first
  };
  auto byRefBool = [&](VARIANT& v) { v.pboolVal = &cancel; };
  if (id == DISPID_NEWWINDOW3) {
    push(VT_BYREF | VT_DISPATCH, [&](VARIANT& v) { v.ppdispVal = &newWindow; });
    push(VT_BYREF | VT_BOOL, byRefBool);
    push(VT_I4, [](VARIANT& v) { v.lVal = 0; });
    push(VT_BSTR, [&](VARIANT& v) { v.bstrVal = context; });
    push(VT_BSTR, [&](VARIANT& v) { v.bstrVal = address; });
  } else if (id == DISPID_NEWWINDOW2) {
    push(VT_BYREF | VT_DISPATCH, [&](VARIANT& v) { v.ppdispVal = &newWindow; });
    push(VT_BYREF | VT_BOOL, byRefBool);
  } else if (id == DISPID_NAVIGATEERROR) {
    push(VT_DISPATCH, [](VARIANT& v) { v.pdispVal = nullptr; });
    push(VT_BSTR, [&](VARIANT& v) { v.bstrVal = address; });
    push(VT_BSTR, [&](VARIANT& v) { v.bstrVal = nullptr; });
    push(VT_I4, [](VARIANT& v) { v.lVal = INET_E_RESOURCE_NOT_FOUND; });
    push(VT_BYREF | VT_BOOL, byRefBool);
  }
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  EXPECT_EQ(sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                         nullptr, nullptr),
            S_OK);
  SysFreeString(address);
  SysFreeString(context);
  return cancel;
}

RECT ControlRectInForm(HWND control, HWND form) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(BrowserHost, IsSilentAndFillsTheClientAreaThroughEveryResize) {
  TBrowserHost host;
  host.Handle();
  IWebBrowser2* control = host.browser.DefaultInterface();
  ASSERT_NE(control, nullptr);
  VARIANT_BOOL silent = VARIANT_FALSE;
  ASSERT_EQ(control->get_Silent(&silent), S_OK);
  EXPECT_EQ(silent, VARIANT_TRUE);

  const HWND shell = host.browser.WindowHandle();
  ASSERT_NE(shell, nullptr);
  const struct {
    int width, height;
  } sizes[] = {{0, 0}, {640, 480}, {200, 150}, {900, 120}};
  for (const auto& s : sizes) {
    if (s.width) host.SetBounds(host.Left(), host.Top(), s.width, s.height);
    Pump(50ms);
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const RECT client = desktop::ClientRect(host.Handle());
    const RECT r = ControlRectInForm(shell, host.Handle());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
  }
}

TEST(BrowserHost, RefusesEveryNewWindowPassesItsAddressOnAndCancelsFailedNavigation) {
  TBrowserHost host;
  std::vector<std::wstring> passedOn;
  host.browser.OnNewWindow = [&](std::wstring_view url) { passedOn.emplace_back(url); };
  host.Handle();
  ASSERT_NE(host.browser.DefaultInterface(), nullptr);
  IDispatch* sink = host.browser.EventSink();
  ASSERT_NE(sink, nullptr) << "the host advises a sink on the control's events";

  EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW2, L""), VARIANT_TRUE);
  EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW3, L"https://www.tarvelo.example/a"), VARIANT_TRUE);
  EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW3, L"javascript:alert(1)"), VARIANT_TRUE);
  EXPECT_EQ(Fire(sink, DISPID_NAVIGATEERROR, L"http://127.0.0.1:1/gone"), VARIANT_TRUE);
  EXPECT_EQ(passedOn, (std::vector<std::wstring>{L"https://www.tarvelo.example/a",
                                                 L"javascript:alert(1)"}))
      << "the toolkit passes every address on; the application decides";
  EXPECT_NE(host.browser.WindowHandle(), nullptr) << "the control is still in place";
}

// The media window's own decision, handed through the real shell to a recorder that
// stands in for the browser: each web address reaches it exactly as the page gave it,
// asked for by this process itself, with no Explorer.exe in between to read commas
// as switches.
TEST(Form3, HandsWebAddressesToTheUsersBrowserExactlyAsGivenEachOnce) {
  std::wstring recorder = L"Z:" ST_LAUNCH_RECORDER_UNIX;
  for (wchar_t& c : recorder) c = c == L'/' ? L'\\' : c;
  desktop::BrowserStandIn browser(recorder);
  TForm3 form;
  form.AfterConstruction();
  ASSERT_NE(form.WebBrowser1.DefaultInterface(), nullptr);
  IDispatch* sink = form.WebBrowser1.EventSink();
  ASSERT_NE(sink, nullptr);

  for (const wchar_t* refused : {L"file:///C:/windows/notepad.exe", L"javascript:window.open()",
                                 L"mailto:a@b.example", L"http://x.example/\" /select,C:\\"}) {
    EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW3, refused), VARIANT_TRUE);
  }
  const std::wstring longest =
      L"http://a.example/" + std::wstring(st::kMaxWebAddressLength - 17, L'a');
  const std::wstring web[] = {
      L"http://127.0.0.1:1/one",
      L"https://www.tarvelo.example/two",
      L"http://a.example/a?b=1,2,3&c=%22q%22",
      L"http://a.example/x,/select,C:\\windows\\system32\\notepad.exe",
      L"https://a.example/x,/root,C:\\,/e,C:\\windows",
      longest,
  };
  for (const std::wstring& url : web) {
    const size_t before = browser.Launches().size();
    EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW3, url), VARIANT_TRUE);
    EXPECT_TRUE(WaitUntil([&] { return browser.Launches().size() > before; }, 10000ms)) << url;
  }
  Pump(500ms);  // time for a late or second launch to show
  std::vector<desktop::BrowserStandIn::Launch> expected;
  for (const std::wstring& url : web) {
    expected.push_back({std::string(url.begin(), url.end()), GetCurrentProcessId()});
  }
  EXPECT_EQ(browser.Launches(), expected);
}

// An address longer than the shell can carry whole is refused, and the user is told:
// nothing is opened, neither the address nor a part of it.
TEST(Form3, RefusesAnAddressTooLongForTheShellAndSaysSo) {
  std::wstring recorder = L"Z:" ST_LAUNCH_RECORDER_UNIX;
  for (wchar_t& c : recorder) c = c == L'/' ? L'\\' : c;
  desktop::BrowserStandIn browser(recorder);
  std::vector<std::wstring> reports;
  st::Application->OnException = [&](std::exception_ptr e) {
    reports.push_back(st::DescribeException(e));
  };
  TForm3 form;
  form.AfterConstruction();
  IDispatch* sink = form.WebBrowser1.EventSink();
  ASSERT_NE(sink, nullptr);

  const std::wstring start = L"http://a.example/x,/select,C:\\?";
  for (const size_t length : {st::kMaxWebAddressLength + 1, size_t{990}, size_t{2084}}) {
    const std::wstring url = start + std::wstring(length - start.size(), L'a');
    EXPECT_EQ(Fire(sink, DISPID_NEWWINDOW3, url), VARIANT_TRUE);
  }
  Pump(1500ms);  // time for a launch, were one started
  st::Application->OnException = nullptr;
  EXPECT_TRUE(browser.Launches().empty());
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find(L"769 characters"), std::wstring::npos) << reports[0];
  EXPECT_NE(reports[2].find(L"2084 characters"), std::wstring::npos) << reports[2];
}

// Stands in for the control's in-place active object and notes the keys it is offered.
class ActiveObjectSpy final : public IOleInPlaceActiveObject {
 public:
  HRESULT answer = S_OK;
  std::vector<MSG> offered;
  ULONG refs = 1;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceActiveObject) {
      *out = static_cast<IOleInPlaceActiveObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override {
    offered.push_back(*msg);
    return answer;
  }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
};

// Deepest first child: where the page's own window takes the focus.
HWND InnermostChild(HWND wnd) {
  while (HWND child = GetWindow(wnd, GW_CHILD)) wnd = child;
  return wnd;
}

TEST(BrowserHost, KeysForTheControlsWindowsGoToItsActiveObjectBeforeTheDialogManager) {
  TBrowserHost host;
  host.Show();
  ASSERT_NE(host.browser.DefaultInterface(), nullptr);
  const ComPtr<IOleClientSite> site = SiteOf(host.browser.DefaultInterface());
  ComPtr<IOleInPlaceUIWindow> frame;
  ASSERT_TRUE(site && SUCCEEDED(site.As(frame)));
  ActiveObjectSpy spy;
  ASSERT_EQ(frame->SetActiveObject(&spy, nullptr), S_OK);

  const HWND shell = host.browser.WindowHandle();
  const HWND targets[] = {shell, InnermostChild(shell)};
  for (const HWND target : targets) {
    for (const UINT message : {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN}) {
      spy.offered.clear();
      PostMessageW(target, message, VK_TAB, 0);
      Pump(30ms);
      ASSERT_EQ(spy.offered.size(), 1u) << "message " << message;
      EXPECT_EQ(spy.offered[0].hwnd, target);
      EXPECT_EQ(spy.offered[0].message, message);
    }
  }
  // Keys for the form itself, and mouse messages, are none of the page's business.
  spy.offered.clear();
  PostMessageW(host.Handle(), WM_KEYDOWN, VK_TAB, 0);
  PostMessageW(shell, WM_MOUSEMOVE, 0, 0);
  Pump(30ms);
  EXPECT_TRUE(spy.offered.empty());

  // Released with the control: the site keeps no reference after the window goes.
  host.Hide();
  const ULONG before = spy.refs;
  frame.reset();
  host.browser.DestroyHandle();
  EXPECT_LT(spy.refs, before);
  EXPECT_EQ(spy.refs, 1u);
}

TEST(BrowserHost, ScriptErrorsAndThePagesMessageBoxesAreAnsweredWithoutShowing) {
  TBrowserHost host;
  host.Handle();
  ASSERT_NE(host.browser.DefaultInterface(), nullptr);
  const ComPtr<IOleClientSite> site = SiteOf(host.browser.DefaultInterface());
  ASSERT_TRUE(site);

  ComPtr<IOleCommandTarget> commands;
  ASSERT_TRUE(SUCCEEDED(site.As(commands)));
  static const GUID kDocHostCommandHandler = {
      0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(commands->Exec(&kDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out),
            S_OK);
  EXPECT_EQ(out.vt, VT_BOOL);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE) << "the page's scripts go on running";
  EXPECT_EQ(commands->Exec(&kDocHostCommandHandler, OLECMDID_SHOWMESSAGE, 0, nullptr, nullptr),
            OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(commands->Exec(nullptr, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr),
            OLECMDERR_E_UNKNOWNGROUP);

  ComPtr<IDocHostShowUI> showUi;
  ASSERT_TRUE(SUCCEEDED(site.As(showUi)));
  LRESULT answer = 0;
  wchar_t text[] = L"alert from the page";
  EXPECT_EQ(showUi->ShowMessage(host.Handle(), text, nullptr, MB_OK, nullptr, 0, &answer), S_OK)
      << "S_OK: handled, so the control shows no box";
  EXPECT_EQ(answer, IDOK);
}

constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

std::optional<DWORD> EmulationValue() {
  return desktop::ReadRegistryDword(HKEY_CURRENT_USER, kEmulationKey, L"win_tests.exe");
}

void SetEmulationValue(std::optional<DWORD> value) {
  desktop::WriteRegistryDword(HKEY_CURRENT_USER, kEmulationKey, L"win_tests.exe", value);
}

constexpr wchar_t kRecordKey[] = L"Software\\Tarvelo\\ScreenTint\\FeatureBrowserEmulation";

std::optional<DWORD> Recorded() {
  return desktop::ReadRegistryDword(HKEY_CURRENT_USER, kRecordKey, L"win_tests.exe");
}

void SetRecorded(std::optional<DWORD> value) {
  desktop::WriteRegistryDword(HKEY_CURRENT_USER, kRecordKey, L"win_tests.exe", value);
}

// A value this program added is recorded under its own key and given back after the
// last control; a value it finds recorded, left by a copy that was killed, is taken
// over and given back too; any other value is the user's and stays as it is.
TEST(BrowserHost, AsksForTheNewestModeOnlyWhileAControlLivesAndKeepsAUsersValue) {
  const std::optional<DWORD> original = EmulationValue();
  const std::optional<DWORD> originalRecord = Recorded();
  constexpr DWORD kNewest = st::BrowserEmulation::kNewestMode;
  const struct {
    const char* name;
    std::optional<DWORD> before, recorded, whileAlive, after;
  } cases[] = {
      {"none", std::nullopt, std::nullopt, kNewest, std::nullopt},
      {"the user's", 9000u, std::nullopt, 9000u, 9000u},
      {"the user's, the newest", kNewest, std::nullopt, kNewest, kNewest},
      {"left by a killed copy", kNewest, kNewest, kNewest, std::nullopt},
      {"changed by the user since", 9000u, kNewest, 9000u, 9000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetEmulationValue(c.before);
    SetRecorded(c.recorded);
    {
      TBrowserHost first, second;
      first.Handle();
      EXPECT_EQ(EmulationValue(), c.whileAlive);
      second.Handle();
      first.browser.DestroyHandle();
      EXPECT_EQ(EmulationValue(), c.whileAlive) << "while a second control still lives";
    }
    EXPECT_EQ(EmulationValue(), c.after) << "after the last control";
    EXPECT_EQ(Recorded(), std::nullopt) << "the record outlived the last control";
  }
  SetEmulationValue(original);
  SetRecorded(originalRecord);
}

}  // namespace
