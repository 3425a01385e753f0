#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "MonitorOverlay.h"
#include "form1_fixture.h"
#include "browser_host_form.h"
#include "desktop.h"
#include "label.h"
#include "dpi.h"
#include "options_test_form.h"

namespace {

using namespace std::chrono_literals;
using st::ScaleFrom96;

int FontHeightOf(HFONT font) {
  LOGFONTW lf{};
  EXPECT_TRUE(GetObjectW(font, sizeof lf, &lf));
  return lf.lfHeight;
}

int FontHeightOfWindow(HWND wnd) {
  return FontHeightOf(reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)));
}

void SendDpiChanged(HWND wnd, int dpi, const RECT& suggested) {
  RECT copy = suggested;
  SendMessageW(wnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&copy));
}

// Every part of the settings dialog where its description puts it at the DPI, and
// lettered in the form's font for that DPI.
void ExpectDialogLaidOutAt(testing_support::TOptionsTestForm& form, int dpi) {
  SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
  EXPECT_EQ(form.Dpi(), dpi);
  const auto& d = form.Description();
  const RECT client = desktop::ClientRect(form.Handle());
  EXPECT_EQ(client.right, ScaleFrom96(d.clientWidth, dpi));
  EXPECT_EQ(client.bottom, ScaleFrom96(d.clientHeight, dpi));
  EXPECT_EQ(FontHeightOf(form.Font()), ScaleFrom96(d.font.height, dpi));
  for (const st::TComponent* c : form.Components()) {
    SCOPED_TRACE(std::string(c->Name()));
    const auto& cd = c->Description();
    const RECT want{ScaleFrom96(cd.left, dpi), ScaleFrom96(cd.top, dpi),
                    ScaleFrom96(cd.left, dpi) + ScaleFrom96(cd.width, dpi),
                    ScaleFrom96(cd.top, dpi) + ScaleFrom96(cd.height, dpi)};
    if (const HWND wnd = c->WindowHandle()) {
      const RECT r = desktop::RectInParent(wnd);
      EXPECT_EQ(r.left, want.left);
      EXPECT_EQ(r.top, want.top);
      EXPECT_EQ(r.right, want.right);
      EXPECT_EQ(r.bottom, want.bottom);
      if (cd.kind != st::desc::Kind::ColorGrid) {
        EXPECT_EQ(FontHeightOfWindow(wnd), FontHeightOf(form.Font()));
      }
    } else {
      const auto* label = static_cast<const st::TLabel*>(c);
      EXPECT_EQ(label->Left(), want.left);
      EXPECT_EQ(label->Top(), want.top);
      EXPECT_EQ(FontHeightOf(label->Font()), FontHeightOf(form.Font()));
    }
  }
  // The spin buttons fill the edit's right end at the DPI's width.
  const RECT edit = desktop::ClientRect(form.seAlpha.WindowHandle());
  const RECT buttons = desktop::RectInParent(form.seAlpha.ButtonsHandle());
  EXPECT_EQ(buttons.right - buttons.left, ScaleFrom96(15, dpi));
  EXPECT_EQ(buttons.right, edit.right);
  EXPECT_EQ(buttons.bottom - buttons.top, edit.bottom);
}

// Every window opens as if on a monitor of the given DPI, whatever the system's.
class MonitorDpiStandIn {
 public:
  explicit MonitorDpiStandIn(int dpi) {
    dpi_ = dpi;
    previous_ = st::ReplaceWindowDpiFunction([](HWND) { return dpi_; });
  }
  ~MonitorDpiStandIn() { st::ReplaceWindowDpiFunction(previous_); }

 private:
  static inline int dpi_ = 96;
  st::WindowDpiFn previous_;
};

class FormDpiTest : public testing::Test {
 protected:
  void TearDown() override {
    form_.reset();
    desktop::Pump(50ms);
  }
  testing_support::TOptionsTestForm& OpenDialog() {
    form_ = std::make_unique<testing_support::TOptionsTestForm>();
    form_->Handle();
    return *form_;
  }
  std::unique_ptr<testing_support::TOptionsTestForm> form_;
};

TEST_F(FormDpiTest, OpensLaidOutForTheSystemDpiWhereItsMonitorHasIt) {
  ExpectDialogLaidOutAt(OpenDialog(), st::SystemDpi());
}

// A monitor whose DPI is not the system's: a second one, or the primary after its
// scale was changed in the session.
TEST_F(FormDpiTest, OpensLaidOutForItsMonitorsDpiAndStaysCentred) {
  const int dpi = st::SystemDpi() * 3 / 2;
  MonitorDpiStandIn monitor(dpi);
  auto& form = OpenDialog();
  ExpectDialogLaidOutAt(form, dpi);
  const RECT r = desktop::WindowRect(form.Handle());
  EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

// Moved from monitor to monitor: each time the suggested rectangle is taken as it is,
// and back at the first DPI everything is where it was.
TEST_F(FormDpiTest, RescalesToEachSuggestedRectangleWithItsFonts) {
  auto& form = OpenDialog();
  form.Show();
  const HWND wnd = form.Handle();
  const int system = st::SystemDpi();
  const auto& d = form.Description();
  int left = 40;
  for (const int dpi : {system * 2, system * 5 / 4, system * 3, system}) {
    SCOPED_TRACE("to " + std::to_string(dpi) + " dpi");
    const RECT suggested = desktop::SuggestedRect(wnd, left, 30, ScaleFrom96(d.clientWidth, dpi),
                                        ScaleFrom96(d.clientHeight, dpi));
    left += 25;
    SendDpiChanged(wnd, dpi, suggested);
    const RECT now = desktop::WindowRect(wnd);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    ExpectDialogLaidOutAt(form, dpi);
  }
}

// Any program may send the message: without a rectangle or a DPI it changes nothing.
TEST_F(FormDpiTest, IgnoresADpiChangeWithoutARectangleOrADpi) {
  auto& form = OpenDialog();
  const HWND wnd = form.Handle();
  const RECT before = desktop::WindowRect(wnd);
  RECT somewhere{0, 0, 50, 50};
  SendMessageW(wnd, WM_DPICHANGED, MAKEWPARAM(192, 192), 0);
  SendMessageW(wnd, WM_DPICHANGED, 0, reinterpret_cast<LPARAM>(&somewhere));
  const RECT after = desktop::WindowRect(wnd);
  EXPECT_TRUE(EqualRect(&before, &after));
  ExpectDialogLaidOutAt(form, st::SystemDpi());
}

// The media window's page fills its client area at any size the system suggests.
TEST(MediaWindowDpi, TheBrowserFillsTheSuggestedRectangle) {
  testing_support::TBrowserHost host;
  host.AfterConstruction();
  const HWND wnd = host.Handle();
  // Another DPI at which the window still fits the screen, which the system keeps it to.
  const int dpi = st::SystemDpi() >= 192 ? st::SystemDpi() / 2 : st::SystemDpi() * 2;
  const RECT suggested = desktop::SuggestedRect(wnd, 20, 20, ScaleFrom96(342, dpi), ScaleFrom96(266, dpi));
  SendDpiChanged(wnd, dpi, suggested);
  EXPECT_EQ(host.Dpi(), dpi);
  const RECT client = desktop::ClientRect(wnd);
  EXPECT_EQ(client.right, ScaleFrom96(342, dpi));
  EXPECT_EQ(client.bottom, ScaleFrom96(266, dpi));
  const HWND page = GetWindow(wnd, GW_CHILD);
  ASSERT_NE(page, nullptr) << "no browser window";
  const RECT r = desktop::RectInParent(page);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom, client.bottom);
}

// The overlays keep to their monitors' pixels whatever the system suggests; the hotkey
// label takes the font for the primary's new DPI and its corner again.
using OverlayDpi = Form1Test;

TEST_F(OverlayDpi, KeepsItsMonitorAndTheLabelTakesTheNewDpi) {
  TForm1* form = &CreateForm1();
  const HWND wnd = form->Handle();
  const RECT before = desktop::WindowRect(wnd);
  const int dpi = st::SystemDpi() * 2;
  SendDpiChanged(wnd, dpi, {100, 100, 300, 200});
  EXPECT_EQ(desktop::WindowRect(wnd).left, before.left);
  EXPECT_EQ(desktop::WindowRect(wnd).top, before.top);
  EXPECT_EQ(desktop::WindowRect(wnd).right, before.right);
  EXPECT_EQ(desktop::WindowRect(wnd).bottom, before.bottom);
  const auto& label = form->lblHotKey;
  EXPECT_EQ(FontHeightOf(label.Font()),
            ScaleFrom96(label.Description().font->height, dpi));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(label.Left() + label.Width(), work.right - 2);
  EXPECT_EQ(label.Top() + label.Height(), work.bottom - 2);

  TMonitorOverlay other(false);
  other.SetBounds(0, 0, 320, 200);
  const HWND otherWnd = other.Handle();
  SendDpiChanged(otherWnd, dpi, {5, 5, 50, 50});
  const RECT r = desktop::WindowRect(otherWnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 200);
}

}  // namespace
