/*
 * Hosts the real browser control in a form and checks its creation, navigation, failures and
 * release. Pages are asked of a loopback server, so a request seen there proves that navigation
 * left the control. LiveSites counts the host objects still alive: two while a control exists, and
 * none once the form is gone, or a reference was kept. Errors are looked for in two places, at the
 * call that raised them and in a spy on the central handler, so that one reported twice or in the
 * wrong place shows up.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Unit3.h"
#include "application.h"
#include "browser_host_form.h"
#include "fault_guard.h"
#include "exceptions.h"
#include "fault_injection.h"
#include "form.h"
#include "graphics.h"
#include "loopback_http_server.h"
#include "web_browser.h"
#include "screen.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using desktop::WaitUntil;
using testing_support::FaultGuard;
using testing_support::TBrowserHost;

// The last test expects the media window's own request at a server on this port, so it must be the
// port the program's media address uses.
constexpr unsigned short kPort = ST_TEST_MEDIA_PORT;
// A control holds the host's client site and its event sink.
constexpr long kHostObjects = 2;

// Counts what reaches the central handler instead of showing it.
class CentralHandlerSpy {
 public:
  CentralHandlerSpy() {
    // Rethrowing is the way to learn an exception_ptr's type. An error of another kind is stored
    // as S_OK, so it still counts in the size but cannot pass for an OLE failure.
    st::Application->OnException = [this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const st::EOleError& ex) {
        results.push_back(ex.Result());
      } catch (...) {
        results.push_back(S_OK);
      }
    };
  }
  // Clears the hook and does not restore an earlier one, so two spies must not overlap.
  ~CentralHandlerSpy() { st::Application->OnException = nullptr; }
  std::vector<HRESULT> results;
};

TEST(WebBrowser, NavigatesInPlaceOnAHiddenFormAndTheRequestGoesOut) {
  // Declared outside the block, so the server outlives the form and its control.
  testing_support::LoopbackHttpServer server(kPort);
  {
    auto host = std::make_unique<TBrowserHost>();
    host->browser.Navigate(L"http://127.0.0.1:" + std::to_wstring(kPort) + L"/probe/page.htm");

    ASSERT_TRUE(host->HandleAllocated()) << "the control needs its parent window";
    EXPECT_FALSE(host->Visible());
    ASSERT_NE(host->browser.DefaultInterface(), nullptr);
    const HWND control = host->browser.WindowHandle();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetAncestor(control, GA_ROOT), host->Handle());
    // The whole client area, so nothing of the page, its scroll bars included, is cut off.
    const RECT r = desktop::RectInParent(control);
    RECT client;
    GetClientRect(host->Handle(), &client);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);

    // The space after the path is the one that ends it in an HTTP request line, so a longer
    // address does not match.
    EXPECT_TRUE(WaitUntil([&] { return server.Saw("GET /probe/page.htm "); }, 15000ms))
        << "requests seen: " << server.RequestLines().size();
    EXPECT_EQ(st::TWebBrowser::LiveSites(), kHostObjects);
  }
  EXPECT_EQ(st::TWebBrowser::LiveSites(), 0) << "the control kept our site or sink";
}

TEST(WebBrowser, IsReleasedCleanlyWhetherOrNotItEverCameIntoBeing) {
  const struct {
    const char* what;
    std::function<void(TBrowserHost&)> use;
    // Also tells whether the control should exist: 0 means that no interface is expected either.
    // Only the case that never asks for a window has 0.
    long sitesWhileAlive;
  } cases[] = {
      {"never given a window", [](TBrowserHost&) {}, 0},
      {"window made, never shown", [](TBrowserHost& h) { h.Handle(); }, kHostObjects},
      {"shown and hidden",
       [](TBrowserHost& h) {
         h.Show();
         h.Hide();
       },
       kHostObjects},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made before the form, so it also catches errors raised while the form is being destroyed.
    CentralHandlerSpy spy;
    {
      TBrowserHost host;
      c.use(host);
      st::Application->ProcessMessages();
      EXPECT_EQ(st::TWebBrowser::LiveSites(), c.sitesWhileAlive);
      EXPECT_EQ(host.browser.DefaultInterface() != nullptr, c.sitesWhileAlive != 0);
    }
    EXPECT_EQ(st::TWebBrowser::LiveSites(), 0);
    EXPECT_TRUE(spy.results.empty());
  }
}

// A failure is raised by the call that meets it, once; the form goes on without a page.
TEST(WebBrowser, RaisesACreationOrNavigationFailureOnceAndTheFormStaysUsable) {
  testing_support::LoopbackHttpServer server(kPort);
  const struct {
    st::FaultPoint fault;
    HRESULT expected;
    bool controlExists;
  } cases[] = {
      {st::FaultPoint::BrowserCreate, REGDB_E_CLASSNOTREG, false},
      {st::FaultPoint::BrowserNavigate, E_FAIL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    CentralHandlerSpy spy;
    {
      TBrowserHost host;
      {
        FaultGuard fault(c.fault);
        try {
          host.browser.Navigate(L"http://127.0.0.1:" + std::to_wstring(kPort) + L"/failing.htm");
          ADD_FAILURE() << "the failure was not raised";
        } catch (const st::EOleError& e) {
          EXPECT_EQ(e.Result(), c.expected);
          EXPECT_FALSE(e.Message().empty());
        }
      }
      EXPECT_EQ(host.browser.DefaultInterface() != nullptr, c.controlExists);
      // The fault is lifted by now and the caller has had its error, so showing the window must
      // not bring a second report.
      host.Show();
      EXPECT_TRUE(host.Visible());
      Pump(300ms);
      EXPECT_TRUE(spy.results.empty()) << "reported again when the window showed";
    }
    EXPECT_EQ(st::TWebBrowser::LiveSites(), 0);
  }
  // Neither case may reach the server: one has no control to ask with, the other fails in the
  // navigation itself.
  EXPECT_TRUE(server.RequestLines().empty());
}

TEST(WebBrowser, ACreationFailureMetByTheWindowGoesToTheCentralHandlerOnce) {
  CentralHandlerSpy spy;
  TBrowserHost host;
  {
    FaultGuard fault(st::FaultPoint::BrowserCreate);
    // No browser call is under way here to raise the error to, so creating the window hands it to
    // the central handler.
    host.Handle();
  }
  host.Show();
  host.Hide();
  // Shown twice with the fault gone: one result and no interface at the end mean that creation is
  // neither reported again nor tried again.
  host.Show();
  ASSERT_EQ(spy.results.size(), 1u);
  EXPECT_EQ(spy.results[0], REGDB_E_CLASSNOTREG);
  EXPECT_EQ(host.browser.DefaultInterface(), nullptr);
}

// The media window asks for its page as it is created, while still hidden.
TEST(Form3, NavigatesToTheMediaPageOnCreation) {
  testing_support::LoopbackHttpServer server(kPort);
  CentralHandlerSpy spy;
  TForm3 form;
  form.AfterConstruction();
  // The form is never shown in this test, so the request below comes from a hidden window.
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(WaitUntil([&] { return server.Saw("GET /form2/news.htm "); }, 15000ms));
  EXPECT_TRUE(spy.results.empty());
}

}  // namespace
