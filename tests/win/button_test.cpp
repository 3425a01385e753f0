/*
 * Tests two push buttons on an options form through real window handles and messages: style and
 * placement, Tab and arrow movement, Enter, Space and Esc, mouse clicks and failing handlers. The
 * tests take the form from the fixture, steer the focus through the handle accessors, and judge by
 * the focus, the form's click counters or their own handlers. The Tab tests depend on the order
 * field, btnApply, Button1, and each key starts from where the one before left the focus.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <exception>
#include <vector>

#include "exceptions.h"
#include "graphics.h"
#include "options_test_form.h"

namespace {

using testing_support::Deliver;
using testing_support::OptionsFormTest;
using testing_support::PressKey;

// Holds Shift down in this thread's key state for as long as it lives.
class ShiftHeld {
 public:
  ShiftHeld() { Set(0x80); }
  // Clears Shift instead of restoring an earlier state, so instances must not overlap.
  ~ShiftHeld() { Set(0); }

 private:
  static void Set(BYTE state) {
    BYTE keys[256];
    // Starts from the current table, since SetKeyboardState replaces all 256 entries and the other
    // keys must keep their state.
    GetKeyboardState(keys);
    // Key state can be asked for by the generic or the left Shift code, so both are set alike.
    keys[VK_SHIFT] = keys[VK_LSHIFT] = state;
    SetKeyboardState(keys);
  }
};

class ButtonTest : public OptionsFormTest {
 protected:
  HWND Spin() { return form().seAlpha.WindowHandle(); }
  HWND Apply() { return form().btnApply.WindowHandle(); }
  HWND Other() { return form().Button1.WindowHandle(); }
  HWND Grid() { return form().cgSelected.WindowHandle(); }
  void Focus(HWND wnd) {
    SetFocus(wnd);
    st::Application->ProcessMessages();
  }
};

TEST_F(ButtonTest, PushButtonsThatAreTabStopsAndNeverDefault) {
  for (const auto* b : {&form().btnApply, &form().Button1}) {
    SCOPED_TRACE(std::string(b->Name()));
    const LONG_PTR style = GetWindowLongPtrW(b->WindowHandle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
    wchar_t text[32] = {};
    GetWindowTextW(b->WindowHandle(), text, 32);
    EXPECT_EQ(std::wstring(text), b->Caption());
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(b->WindowHandle(), WM_GETFONT, 0, 0)),
              form().Font());
    RECT r;
    GetWindowRect(b->WindowHandle(), &r);
    MapWindowPoints(nullptr, form().Handle(), reinterpret_cast<POINT*>(&r), 2);
    const auto& d = b->Description();
    EXPECT_EQ(r.left, form().Scale(d.left));
    EXPECT_EQ(r.top, form().Scale(d.top));
    // Lengths are scaled on their own; the difference of two scaled edges could round to another
    // pixel.
    EXPECT_EQ(r.right - r.left, form().Scale(d.width));
    EXPECT_EQ(r.bottom - r.top, form().Scale(d.height));
    // No identifier the dialog manager sends for Enter or Esc.
    EXPECT_GE(GetDlgCtrlID(b->WindowHandle()), 100);
  }
  EXPECT_EQ(form().btnApply.Caption(), L"应用");
  // A reply of 0 to DM_GETDEFID means that the dialog has no default button.
  EXPECT_EQ(SendMessageW(form().Handle(), DM_GETDEFID, 0, 0), 0)
      << "a default button while the field has the focus";
}

TEST_F(ButtonTest, ADescribedNonTabStopIsPassedOverByTab) {
  static constexpr st::desc::Component kQuiet{.name = "btnQuiet", .kind = st::desc::Kind::Button,
                                              .left = 16, .top = 128, .width = 40, .height = 10,
                                              .caption = L"q", .tabOrder = 4, .tabStop = false};
  st::TButton quiet(form(), kQuiet);
  quiet.CreateHandle(form().Handle());
  EXPECT_FALSE(GetWindowLongPtrW(quiet.WindowHandle(), GWL_STYLE) & WS_TABSTOP);
  Focus(Other());
  // Were the quiet button a tab stop, Tab could land on it; passing it over wraps round to the
  // field.
  PressKey(Other(), VK_TAB);
  EXPECT_EQ(GetFocus(), Spin());
}

TEST_F(ButtonTest, TabCyclesTheFieldAndTheTwoButtonsOnly) {
  // Two full rounds, starting and ending on the field, so the wrap is crossed twice.
  const std::vector<HWND> forward = {Apply(), Other(), Spin(), Apply(), Other(), Spin()};
  for (const HWND expected : forward) {
    PressKey(GetFocus(), VK_TAB);
    ASSERT_EQ(GetFocus(), expected);
  }
  // Held to the end of the test; from the field, Shift+Tab first wraps back to Button1.
  ShiftHeld shift;
  const std::vector<HWND> backward = {Other(), Apply(), Spin(), Other()};
  for (const HWND expected : backward) {
    PressKey(GetFocus(), VK_TAB);
    ASSERT_EQ(GetFocus(), expected);
  }
}

TEST_F(ButtonTest, ArrowKeysOnAButtonStayOnTheButtons) {
  // The buttons make one group, the group the dialog manager's arrow keys move in.
  for (const BOOL previous : {FALSE, TRUE}) {
    EXPECT_EQ(GetNextDlgGroupItem(form().Handle(), Apply(), previous), Other());
    EXPECT_EQ(GetNextDlgGroupItem(form().Handle(), Other(), previous), Apply());
    // The grid gets itself back in both directions: it has no group partner for the arrows to
    // reach.
    EXPECT_EQ(GetNextDlgGroupItem(form().Handle(), Grid(), previous), Grid());
  }
  Focus(Apply());
  for (const WPARAM vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP, VK_LEFT, VK_UP}) {
    PressKey(GetFocus(), vk);
    EXPECT_TRUE(GetFocus() == Apply() || GetFocus() == Other()) << "arrow " << vk;
    EXPECT_NE(GetFocus(), Grid());
  }
}

TEST_F(ButtonTest, EnterAndSpacePressOnlyTheFocusedButton) {
  Focus(Apply());
  PressKey(Apply(), VK_RETURN);
  EXPECT_EQ(form().applyClicks, 1);
  EXPECT_EQ(form().button1Clicks, 0);
  EXPECT_EQ(form().lastSender, &form().btnApply);

  Focus(Other());
  PressKey(Other(), VK_RETURN);
  PressKey(Other(), VK_SPACE);
  EXPECT_EQ(form().applyClicks, 1);
  EXPECT_EQ(form().button1Clicks, 2);
  EXPECT_EQ(form().lastSender, &form().Button1);

  // Tabbing through the buttons and back leaves none of them answering Enter.
  PressKey(Other(), VK_TAB);
  ASSERT_EQ(GetFocus(), Spin());
  PressKey(Spin(), VK_RETURN);
  PressKey(Spin(), VK_SPACE);
  EXPECT_EQ(form().applyClicks, 1);
  EXPECT_EQ(form().button1Clicks, 2);
}

TEST_F(ButtonTest, EscapeNeitherPressesAButtonNorClosesTheForm) {
  for (const HWND wnd : {Spin(), Apply(), Other()}) {
    Focus(wnd);
    PressKey(wnd, VK_ESCAPE);
  }
  EXPECT_EQ(form().applyClicks + form().button1Clicks, 0);
  EXPECT_TRUE(form().Visible());
}

TEST_F(ButtonTest, AMouseClickLeavesTheFieldPulledIntoRangeFirst) {
  // The click moves the focus off the field first, which pulls 300 down to 255 before OnClick
  // reads it. The initial 0 in valueSeen would expose a handler that never ran.
  form().seAlpha.SetText(L"300");
  int valueSeen = 0;
  form().btnApply.OnClick = [&](st::TObject*) { valueSeen = form().seAlpha.Value(); };
  RECT r;
  GetClientRect(Apply(), &r);
  Deliver(Apply(), WM_LBUTTONDOWN, MK_LBUTTON, testing_support::Point(r.right / 2, r.bottom / 2));
  Deliver(Apply(), WM_LBUTTONUP, 0, testing_support::Point(r.right / 2, r.bottom / 2));
  EXPECT_EQ(valueSeen, 255);
  EXPECT_EQ(GetFocus(), Apply());
}

TEST_F(ButtonTest, AFailingClickHandlerIsReportedCentrallyAndTheFormStays) {
  std::vector<std::wstring> reported;
  // The application object is shared beyond this test and the new handler refers to a local, so
  // the old one goes back before any ASSERT can return early.
  auto previous = std::move(st::Application->OnException);
  st::Application->OnException = [&](std::exception_ptr e) {
    reported.push_back(st::DescribeException(e));
  };
  form().Button1.OnClick = [](st::TObject*) { throw st::Exception(L"click failed"); };
  SendMessageW(Other(), BM_CLICK, 0, 0);
  EXPECT_THROW(form().Button1.Click(), st::Exception);  // a direct call fails to its caller
  st::Application->OnException = std::move(previous);
  // One report, from BM_CLICK alone: the direct Click threw to its caller instead.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], L"click failed");
  EXPECT_TRUE(form().Visible());
}

}  // namespace
