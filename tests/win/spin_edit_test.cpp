/*
 * Drives the seAlpha spin edit on a live form, mostly by posting keys and clicks to its edit
 * window and its buttons window and then reading text, value, focus and the count of beeps. The
 * tests separate what is filtered from what is bounded: typed characters are filtered one by one,
 * while the bounds 1 and 255 come in at a step, at SetValue and when the focus leaves. Pasted text
 * and a read of Value pass both by. The repeat tests run on real timers, so they accept a range of
 * times and not exact ones.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "options_test_form.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using desktop::Pump;
using testing_support::Deliver;
using testing_support::OptionsFormTest;
using testing_support::Point;
using testing_support::PressKey;

// Keeps the low byte of each character, enough for trace texts but not for comparing values.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class SpinEditTest : public OptionsFormTest {
 protected:
  HWND Edit() { return form().seAlpha.WindowHandle(); }

  void TypeInto(const std::wstring& start, const std::wstring& keys) {
    form().seAlpha.SetText(start);
    // Both ends of the selection at the end of the text put the caret there, so keys add to the
    // start text and a backspace takes its last character.
    SendMessageW(Edit(), EM_SETSEL, start.size(), start.size());
    for (const wchar_t c : keys) Deliver(Edit(), WM_CHAR, c, 1);
  }

  RECT ButtonsClient() {
    RECT r;
    GetClientRect(form().seAlpha.ButtonsHandle(), &r);
    return r;
  }
};

std::wstring ModuleFileName(HMODULE module) {
  wchar_t path[MAX_PATH]{};
  return std::wstring(path, GetModuleFileNameW(module, path, MAX_PATH));
}

wchar_t DecimalSeparator() {
  wchar_t buf[8] = {};
  // The returned count includes the terminating null, so 1 means an empty separator and 0 a
  // failure; both fall back to a point.
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 1 ? buf[0] : L'.';
}

TEST_F(SpinEditTest, StartsWithTheDescribedValueInsideItsBounds) {
  EXPECT_EQ(form().seAlpha.Text(), L"127");
  EXPECT_EQ(form().seAlpha.Value(), 127);
  EXPECT_EQ(form().seAlpha.MinValue(), 1);
  EXPECT_EQ(form().seAlpha.MaxValue(), 255);
  const LONG_PTR style = GetWindowLongPtrW(Edit(), GWL_STYLE);
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Edit(), WM_GETFONT, 0, 0)), form().Font());
}

// Nothing imports the common controls: the manifest alone must give the dialog's standard
// controls the classes of version 6, not user32's or version 5's.
TEST_F(SpinEditTest, ItsControlsAreTheCommonControlsVersion6) {
  for (HWND control : {Edit(), form().btnApply.WindowHandle()}) {
    // The class's own procedure, not the subclass's: its module is the class's library.
    HMODULE owner = nullptr;
    // FROM_ADDRESS makes the name parameter an address inside the module, hence the cast.
    // UNCHANGED_REFCOUNT takes no reference, so there is nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(GetClassLongPtrW(control, GCLP_WNDPROC)), &owner);
    ASSERT_NE(owner, nullptr);
    const std::wstring path = ModuleFileName(owner);
    const std::size_t slash = path.find_last_of(L'\\');
    ASSERT_NE(slash, std::wstring::npos) << Narrow(path);
    const std::wstring folder = path.substr(0, slash), name = path.substr(slash + 1);
    EXPECT_EQ(CompareStringOrdinal(name.c_str(), -1, L"comctl32.dll", -1, TRUE), CSTR_EQUAL)
        << Narrow(path);
    // Version 5 is the one in the system folder; version 6 is the side-by-side assembly's.
    wchar_t system[MAX_PATH]{};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_NE(CompareStringOrdinal(folder.c_str(), -1, system, -1, TRUE), CSTR_EQUAL)
        << Narrow(path);
  }
}

TEST_F(SpinEditTest, TypingTakesNumberCharactersAndRefusesTheRestWithABeep) {
  const std::wstring sep(1, DecimalSeparator());
  // The filter judges single characters, not the number they form, so "+-7" goes in whole. Each
  // refusal beeps once: "1" with the keys x2y3 loses x and y and ends as 123 with two beeps. The
  // characters / and : are the neighbours of 0 and 9 in the character set and test the edges of
  // the digit range; a full-width digit is refused as well.
  const struct {
    std::wstring start, keys, text;
    int beeps;
  } cases[] = {
      {L"", L"42", L"42", 0},
      {L"", L"abc", L"", 3},
      {L"1", L"x2y3", L"123", 2},
      {L"", L"+-7", L"+-7", 0},
      {L"1", sep + L"5", L"1" + sep + L"5", 0},
      {L"12", L" $:/", L"12", 4},
      {L"123", L"\b", L"12", 0},
      {L"12", L"\r", L"12", 1},
      {L"12", L"\x4E00\xFF15", L"12", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.start) + " + keys " + std::to_string(c.keys.size()));
    const int before = form().seAlpha.beeps;
    TypeInto(c.start, c.keys);
    EXPECT_EQ(form().seAlpha.Text(), c.text);
    EXPECT_EQ(form().seAlpha.beeps - before, c.beeps);
  }
}

TEST_F(SpinEditTest, PastedTextIsNotFiltered) {
  const std::wstring pasted = L"ab7";
  ASSERT_TRUE(OpenClipboard(form().Handle()));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(mem, nullptr);
  memcpy(GlobalLock(mem), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(mem);
  // Once this succeeds the system owns the memory, so the test must not free it.
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, mem), nullptr);
  CloseClipboard();

  form().seAlpha.SetText(L"");
  Deliver(Edit(), WM_PASTE, 0, 0);
  EXPECT_EQ(form().seAlpha.Text(), L"ab7");
  // The typing filter has to let this control character through, as the edit control pastes on it.
  Deliver(Edit(), WM_CHAR, 0x16, 1);  // Ctrl+V
  EXPECT_EQ(form().seAlpha.Text(), L"ab7ab7");
  EXPECT_EQ(form().seAlpha.beeps, 0);
  EXPECT_EQ(form().seAlpha.Value(), 1);
}

TEST_F(SpinEditTest, EnterIsRefusedAndPressesNoButton) {
  TypeInto(L"42", L"");
  // This goes in as a key-down through the application's loop, where dialog handling could turn
  // Enter into a button press before the field sees it.
  PressKey(Edit(), VK_RETURN);
  EXPECT_EQ(form().seAlpha.Text(), L"42");
  EXPECT_EQ(form().seAlpha.beeps, 1) << "Enter was not refused with a beep";
  EXPECT_EQ(form().applyClicks + form().button1Clicks, 0);
  EXPECT_EQ(GetFocus(), Edit());
}

TEST_F(SpinEditTest, ArrowKeysStepByOneWithinTheBounds) {
  // A step reads the text, adds or takes one and then applies the bounds: 300 down is 299, shown
  // as 255, and -40 up is -39, shown as 1. Empty text reads as 1, so down gives 0 and is pulled
  // back to 1.
  const struct {
    std::wstring start;
    std::vector<WPARAM> keys;
    std::wstring text;
  } cases[] = {
      {L"127", {VK_UP, VK_UP, VK_UP}, L"130"},
      {L"127", {VK_DOWN}, L"126"},
      {L"254", {VK_UP, VK_UP, VK_UP}, L"255"},
      {L"2", {VK_DOWN, VK_DOWN}, L"1"},
      {L"abc", {VK_UP}, L"2"},  // not a number reads as 1
      {L"", {VK_DOWN}, L"1"},
      {L"300", {VK_DOWN}, L"255"},
      {L"-40", {VK_UP}, L"1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.start));
    form().seAlpha.SetText(c.start);
    for (const WPARAM vk : c.keys) PressKey(Edit(), vk);
    EXPECT_EQ(form().seAlpha.Text(), c.text);
  }
  EXPECT_EQ(form().seAlpha.beeps, 0);
}

TEST_F(SpinEditTest, LeavingTheFieldPullsANumberToTheNearerBoundOnly) {
  // Text that is no number stays as typed, for the user to correct. The eleven nines are kept for
  // the same reason: they do not fit a 32-bit int, so they are not pulled to 255 as 256 is.
  const struct {
    std::wstring text, after;
  } cases[] = {
      {L"300", L"255"}, {L"0", L"1"},     {L"-7", L"1"},   {L"256", L"255"},
      {L"abc", L"abc"}, {L"", L""},       {L"12a", L"12a"}, {L"42", L"42"},
      {L"99999999999", L"99999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // The case before left the focus on the button, and without it back in the field there would
    // be no leaving to test.
    SetFocus(Edit());
    form().seAlpha.SetText(c.text);
    SetFocus(form().btnApply.WindowHandle());
    st::Application->ProcessMessages();
    EXPECT_EQ(form().seAlpha.Text(), c.after);
  }
}

TEST_F(SpinEditTest, ValueReadsTheTextUncheckedAndWritesWithinTheBounds) {
  auto& se = form().seAlpha;
  const struct {
    std::wstring text;
    int value;
  } reads[] = {{L"", 1}, {L"abc", 1}, {L"300", 300}, {L"-3", -3}, {L"+5", 5}, {L"0", 0}};
  for (const auto& r : reads) {
    se.SetText(r.text);
    EXPECT_EQ(se.Value(), r.value) << Narrow(r.text);
  }
  const struct {
    int value;
    std::wstring text;
  } writes[] = {{300, L"255"}, {0, L"1"}, {-5, L"1"}, {1, L"1"}, {255, L"255"}, {64, L"64"}};
  for (const auto& w : writes) {
    se.SetValue(w.value);
    wchar_t shown[16] = {};
    GetWindowTextW(Edit(), shown, 16);
    EXPECT_EQ(std::wstring(shown), w.text) << w.value;
  }
}

TEST_F(SpinEditTest, AClickOnAButtonStepsOnceAndFocusesTheField) {
  const RECT r = ButtonsClient();
  const HWND buttons = form().seAlpha.ButtonsHandle();
  SetFocus(form().Button1.WindowHandle());
  form().seAlpha.SetText(L"127");
  Deliver(buttons, WM_LBUTTONDOWN, MK_LBUTTON, Point(r.right / 2, 1));
  Deliver(buttons, WM_LBUTTONUP, 0, Point(r.right / 2, 1));
  EXPECT_EQ(form().seAlpha.Text(), L"128");
  EXPECT_EQ(GetFocus(), Edit());
  Deliver(buttons, WM_LBUTTONDOWN, MK_LBUTTON, Point(r.right / 2, r.bottom - 1));
  Deliver(buttons, WM_LBUTTONUP, 0, Point(r.right / 2, r.bottom - 1));
  Deliver(buttons, WM_LBUTTONDOWN, MK_LBUTTON, Point(r.right / 2, r.bottom - 1));
  Deliver(buttons, WM_LBUTTONUP, 0, Point(r.right / 2, r.bottom - 1));
  EXPECT_EQ(form().seAlpha.Text(), L"126");
  // Longer than the 400 ms before the first repeat, so a timer that outlived the release would
  // show.
  Pump(600ms);
  EXPECT_EQ(form().seAlpha.Text(), L"126") << "a released button went on repeating";
}

TEST_F(SpinEditTest, AHeldButtonRepeatsAfter400MsThenEvery100Ms) {
  using Clock = std::chrono::steady_clock;
  const RECT r = ButtonsClient();
  const HWND buttons = form().seAlpha.ButtonsHandle();
  form().seAlpha.SetText(L"100");

  std::vector<double> stepTimes;  // ms after the press
  int last = form().seAlpha.Value();
  PostMessageW(buttons, WM_LBUTTONDOWN, MK_LBUTTON, Point(r.right / 2, 1));
  const auto pressed = Clock::now();
  while (Clock::now() - pressed < 1050ms) {
    // Waiting at most 2 ms at a time keeps the recorded times close to the real steps.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    st::Application->ProcessMessages();
    if (const int v = form().seAlpha.Value(); v != last) {
      EXPECT_EQ(v, last + 1);
      last = v;
      const std::chrono::duration<double, std::milli> since = Clock::now() - pressed;
      stepTimes.push_back(since.count());
    }
  }
  Deliver(buttons, WM_LBUTTONUP, 0, Point(r.right / 2, 1));
  const int released = form().seAlpha.Value();
  Pump(350ms);
  EXPECT_EQ(form().seAlpha.Value(), released) << "repeating went on after the release";

  // Press at 0, then 400, 500, ... 1000: eight steps, give or take a late tick.
  ASSERT_GE(stepTimes.size(), 6u);
  EXPECT_LE(stepTimes.size(), 9u);
  EXPECT_LT(stepTimes[0], 100.0) << "the press itself steps";
  const double firstRepeat = stepTimes[1] - stepTimes[0];
  EXPECT_GT(firstRepeat, 330.0);
  EXPECT_LT(firstRepeat, 600.0);
  // The average gap from the first repeat on. Eight steps ending at 1000 ms give (1000 - 400) / 6
  // = 100; the size check above keeps the divisor above zero.
  const double rest = (stepTimes.back() - stepTimes[1]) / static_cast<double>(stepTimes.size() - 2);
  EXPECT_GT(rest, 75.0);
  EXPECT_LT(rest, 160.0);
}

TEST_F(SpinEditTest, AHeldButtonPausesWhileThePointerIsOffIt) {
  const RECT r = ButtonsClient();
  const HWND buttons = form().seAlpha.ButtonsHandle();
  form().seAlpha.SetText(L"50");
  Deliver(buttons, WM_LBUTTONDOWN, MK_LBUTTON, Point(r.right / 2, 1));
  // The press has already made 50 into 51. The 700 ms that follow outlast the first delay, so a
  // repeat that ignored the pointer's place would move the value on.
  Deliver(buttons, WM_MOUSEMOVE, MK_LBUTTON, Point(r.right + 40, -40));
  Pump(700ms);
  EXPECT_EQ(form().seAlpha.Text(), L"51");
  Deliver(buttons, WM_MOUSEMOVE, MK_LBUTTON, Point(r.right / 2, 1));
  Pump(350ms);
  EXPECT_GT(form().seAlpha.Value(), 51) << "back on the button, it repeats again";
  Deliver(buttons, WM_LBUTTONUP, 0, Point(r.right / 2, 1));
}

TEST_F(SpinEditTest, ButtonsSitInsideTheFieldWithoutTakingTheFocus) {
  const HWND buttons = form().seAlpha.ButtonsHandle();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(GetParent(buttons), Edit());
  EXPECT_FALSE(GetWindowLongPtrW(buttons, GWL_STYLE) & WS_TABSTOP);
  RECT edit, b;
  GetClientRect(Edit(), &edit);
  GetWindowRect(buttons, &b);
  // GetWindowRect answers in screen coordinates; both corners are brought into the field's client
  // area to compare them with its edges.
  MapWindowPoints(nullptr, Edit(), reinterpret_cast<POINT*>(&b), 2);
  EXPECT_EQ(b.right, edit.right);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.bottom, edit.bottom);
  // Text stops short of the buttons.
  const auto margins = SendMessageW(Edit(), EM_GETMARGINS, 0, 0);
  // The high word is the right margin.
  EXPECT_GE(HIWORD(margins), b.right - b.left);
}

}  // namespace
