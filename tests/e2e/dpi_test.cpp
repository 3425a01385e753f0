#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "geometry.h"

// Run at the harness's DPI, and again in a prefix at 192 (scripts/with-wine --dpi 192).
namespace e2e {
namespace {

using desktop::ClientRect;
using desktop::RectInParent;
using desktop::SuggestedRect;
using st::ScaleFrom96;

// How wide the edit's "12" of "127" is drawn: its font's size, seen from outside.
int DrawnWidthOf12(HWND edit) {
  const auto x = [&](int index) {
    return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, index, 0)));
  };
  return x(2) - x(0);
}

// The same text in the dialog's typeface at the dialog's 12 px scaled to a DPI.
int WidthOf12InTheFormsFontAt(int dpi) {
  const HFONT font = CreateFontW(ScaleFrom96(-12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"12", 2, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return size.cx;
}

void ExpectTheDialogAt(const SettingsDialog& dialog, int dpi) {
  SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
  const RECT client = ClientRect(dialog.wnd);
  EXPECT_EQ(client.right, ScaleFrom96(296, dpi));
  EXPECT_EQ(client.bottom, ScaleFrom96(140, dpi));
  const RECT apply = RectInParent(dialog.apply);
  EXPECT_EQ(apply.left, ScaleFrom96(192, dpi));
  EXPECT_EQ(apply.top, ScaleFrom96(68, dpi));
  EXPECT_EQ(apply.right - apply.left, ScaleFrom96(75, dpi));
  EXPECT_EQ(apply.bottom - apply.top, ScaleFrom96(21, dpi));
  const RECT grid = RectInParent(dialog.grid);
  EXPECT_EQ(grid.right - grid.left, ScaleFrom96(96, dpi));
  EXPECT_EQ(grid.bottom - grid.top, ScaleFrom96(96, dpi));
  EXPECT_EQ(DrawnWidthOf12(dialog.spin), WidthOf12InTheFormsFontAt(dpi));
}

// A monitor of another DPI, at which the windows still fit the screen, to which the
// system keeps a window.
int OtherDpi() { return HarnessDpi() >= 192 ? HarnessDpi() / 2 : HarnessDpi() * 2; }

class DpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sizes that tell the font at each DPI from the others, so the checks can fail.
    ASSERT_NE(WidthOf12InTheFormsFontAt(HarnessDpi()), WidthOf12InTheFormsFontAt(OtherDpi()));
    app_ = std::make_unique<Program>();
    ASSERT_NE(app_->WaitForOverlay(), nullptr);
  }
  SettingsDialog OpenDialog() {
    hotkey::Press();
    const auto d = SettingsDialog::WaitFor(*app_);
    if (!d) ADD_FAILURE() << "Ctrl+Alt+R opened no dialog";
    return d.value_or(SettingsDialog{});
  }

  std::unique_ptr<Program> app_;
};

TEST_F(DpiTest, TheDialogOpensAtTheDpiOfItsMonitorFontsIncluded) {
  const SettingsDialog dialog = OpenDialog();
  ASSERT_NE(dialog.wnd, nullptr);
  ExpectTheDialogAt(dialog, HarnessDpi());
  SettingsDialog::Close(*app_);
}

// As when it is dragged onto a monitor of another DPI, and back.
TEST_F(DpiTest, TheDialogTakesEachSuggestedRectangleWithItsFonts) {
  const SettingsDialog dialog = OpenDialog();
  ASSERT_NE(dialog.wnd, nullptr);
  for (const int dpi : {OtherDpi(), HarnessDpi()}) {
    const RECT suggested =
        SuggestedRect(dialog.wnd, 10, 20, ScaleFrom96(296, dpi), ScaleFrom96(140, dpi));
    app_->SendWithRect(dialog.wnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), suggested);
    const RECT now = WindowRect(dialog.wnd);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    ExpectTheDialogAt(dialog, dpi);
  }
  // Still the dialog it was: the value typed is applied.
  dialog.ReplaceSpinText(L"99");
  ClickCentre(dialog.apply);
  EXPECT_TRUE(WaitUntil([&] { return GetLayered(app_->WaitForOverlay())->alpha == 99; }, 3s));
}

// The media window exists, hidden, from the start; its page fills it at every DPI.
TEST_F(DpiTest, TheMediaWindowOpensAtItsMonitorsDpiAndTakesTheSuggestedRectangle) {
  const HWND media = app_->WaitForMediaWindow();
  ASSERT_NE(media, nullptr);
  const auto expectFilled = [&](int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    const RECT client = ClientRect(media);
    EXPECT_EQ(client.right, ScaleFrom96(342, dpi));
    EXPECT_EQ(client.bottom, ScaleFrom96(266, dpi));
    const HWND page = GetWindow(media, GW_CHILD);
    ASSERT_NE(page, nullptr);
    const RECT r = RectInParent(page);
    EXPECT_EQ(r.right - r.left, client.right);
    EXPECT_EQ(r.bottom - r.top, client.bottom);
  };
  expectFilled(HarnessDpi());
  const int dpi = OtherDpi();
  const RECT suggested = SuggestedRect(media, 0, 0, ScaleFrom96(342, dpi), ScaleFrom96(266, dpi));
  app_->SendWithRect(media, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), suggested);
  expectFilled(dpi);
}

}  // namespace
}  // namespace e2e
