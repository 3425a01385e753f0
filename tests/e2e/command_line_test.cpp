#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "driver.h"

namespace e2e {
namespace {

std::string Utf8(const std::wstring& text) {
  std::string out(
      static_cast<std::size_t>(WideCharToMultiByte(
          CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                      static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLine, ARunningCopyTakesTheRequestAndTheInvokedOneEndsWithoutAWindow) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const Invocation run = Invoke(app, L"/color:red /opacity:200");
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.windows.empty()) << run.windows.size() << " window(s)";
  EXPECT_EQ(run.errorOutput, "");
  EXPECT_EQ(app.OverlayAlpha(), 200) << "applied before the invoked copy ended";
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) == RGB(255, 0, 0); }, 3s));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "200"));
  EXPECT_TRUE(app.Running());
  EXPECT_TRUE(tray::HasIcon(overlay));
}

struct RequestCase {
  const wchar_t* arguments;
  const char* color;
  const char* av;
  bool shown;
};

// In order, as a user would write them; names and cells alike, in any case.
TEST(CommandLine, EachSwitchActsOnTheRunningCopy) {
  const RequestCase cases[] = {
      {L"/opacity:90", "10", "90", true},
      {L"/OPACITY:090 /darker", "10", "106", true},
      {L"/color:navy", "8388618", "127", true},
      {L"-color:9", "265", "127", true},
      {L"/color:Gray /lighter /lighter", "8421514", "95", true},
      {L"/hide", "10", "127", false},
      {L"/toggle", "10", "127", false},
      {L"/hide /show", "10", "127", true},
      {L"/toggle /toggle", "10", "127", true},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf8(c.arguments));
    Program app({.ini = settings_file::Bytes("10", "127")});
    const HWND overlay = app.WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    const std::string before = ReadFileBytes(app.IniPath());
    EXPECT_EQ(Invoke(app, c.arguments).exitCode, 0u);
    const std::string expected = std::string(c.color) == "10" && std::string(c.av) == "127"
                                     ? before
                                     : settings_file::Bytes(c.color, c.av);
    EXPECT_EQ(ReadFileBytes(app.IniPath()), expected);
    EXPECT_EQ(app.OverlayAlpha(), std::atoi(c.av));
    EXPECT_EQ(IsWindowVisible(overlay) != FALSE, c.shown);
  }
}

// A request while the dialog is open changes there only what it names: the colour or
// the opacity the user picked there and has not applied stays for the other.
TEST(CommandLine, ARequestKeepsWhatTheDialogHoldsUnappliedOfTheOtherSetting) {
  constexpr int kRedCell = 9, kBlueCell = 12;
  Program app({.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  hotkey::Press();
  const auto dialog = SettingsDialog::WaitFor(app);
  ASSERT_TRUE(dialog);
  dialog->ReplaceSpinText(L"60");
  dialog->ClickCell(kRedCell);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));

  EXPECT_EQ(Invoke(app, L"/color:blue").exitCode, 0u);
  EXPECT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kBlueCell; }, 3s))
      << dialog->PickedCell();
  EXPECT_EQ(dialog->SpinText(), L"60") << "a colour request changed the typed opacity";
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("16711690", "127"));

  dialog->ClickCell(kRedCell);
  ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == kRedCell; }, 2s));
  EXPECT_EQ(Invoke(app, L"/opacity:200").exitCode, 0u);
  EXPECT_TRUE(WaitUntil([&] { return dialog->SpinText() == L"200"; }, 3s)) << dialog->SpinText();
  EXPECT_EQ(dialog->PickedCell(), kRedCell) << "an opacity request changed the picked colour";
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("16711690", "200"));

  ClickCentre(dialog->apply);
  ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "200"));
}

TEST(CommandLine, ExitEndsTheRunningCopyAsTheTrayMenuWould) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Invoke(app, L"/exit").exitCode, 0u);
  ASSERT_TRUE(app.WaitForExit(5s));
  EXPECT_EQ(app.ExitCode(), 0u);
  EXPECT_FALSE(tray::HasIcon(overlay));
  EXPECT_EQ(hotkey::Atom(), 0);
}

TEST(CommandLine, WithNoCopyRunningItStartsOneWithTheRequest) {
  Program app({.ini = settings_file::Bytes("10", "127"), .arguments = L"/color:red /opacity:200"});
  ASSERT_NE(app.WaitForOverlay(), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return app.OverlayAlpha() == 200; }, 3s));
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(300, 300) == RGB(255, 0, 0); }, 3s));
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "200"));
  // It is the running copy now: the next request goes to it.
  EXPECT_EQ(Invoke(app, L"/opacity:90").exitCode, 0u);
  EXPECT_EQ(app.OverlayAlpha(), 90);
}

TEST(CommandLine, ExitOrHideWithNoCopyRunningDoNothing) {
  for (const wchar_t* arguments : {L"/exit", L"/hide", L"/color:red /hide"}) {
    SCOPED_TRACE(testing::Message() << Utf8(arguments));
    const std::string ini = settings_file::Bytes("10", "127");
    Program app({.ini = ini, .arguments = arguments});
    ASSERT_TRUE(app.WaitForExit(10s));
    EXPECT_EQ(app.ExitCode(), 0u);
    EXPECT_EQ(app.FindWindowOfClass(L"TForm1"), nullptr);
    EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);
  }
}

struct BadCase {
  const wchar_t* arguments;
  const char* named;    // the switch the message names
  const char* allowed;  // part of what it says is allowed
};

TEST(CommandLine, ABadSwitchEndsWithStatus2AndAMessageAndChangesNothing) {
  const BadCase cases[] = {
      {L"/opacity:300", "/opacity:300", "255"}, {L"/bogus", "/bogus", "/opacity:N"},
      {L"/opacity:0", "/opacity:0", "255"},     {L"/opacity:", "/opacity:", "255"},
      {L"/color:16", "/color:16", "fuchsia"},   {L"/color:pink", "/color:pink", "fuchsia"},
      {L"/darker:2", "/darker:2", "/darker"},   {L"/color:red /opacity:300", "/opacity:300", "255"},
  };
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const std::string before = ReadFileBytes(app.IniPath());
  for (const BadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf8(c.arguments));
    const Invocation run = Invoke(app, c.arguments);
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_TRUE(run.windows.empty());
    EXPECT_TRUE(Contains(run.errorOutput, c.named)) << run.errorOutput;
    EXPECT_TRUE(Contains(run.errorOutput, c.allowed)) << run.errorOutput;
    EXPECT_EQ(ReadFileBytes(app.IniPath()), before);
    EXPECT_EQ(app.OverlayAlpha(), 127);
    EXPECT_TRUE(IsWindowVisible(overlay));
  }
  EXPECT_TRUE(app.Running());
}

// With no copy running a bad switch starts none either.
TEST(CommandLine, ABadSwitchStartsNothing) {
  const std::string ini = settings_file::Bytes("10", "127");
  Program app({.ini = ini, .arguments = L"/opacity:300"});
  ASSERT_TRUE(app.WaitForExit(10s));
  EXPECT_EQ(app.ExitCode(), 2u);
  EXPECT_EQ(app.FindWindowOfClass(L"TForm1"), nullptr);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), ini);
}

TEST(CommandLine, TheRequestGoesToTheCopyHoldingTheHotKey) {
  auto holder = std::make_unique<Program>(LaunchOptions{.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(holder->WaitForOverlay(), nullptr);
  Program other(*holder, {});
  ASSERT_NE(other.WaitForOverlay(), nullptr);
  EXPECT_EQ(Invoke(other, L"/opacity:60").exitCode, 0u);
  EXPECT_EQ(holder->OverlayAlpha(), 60);
  EXPECT_EQ(other.OverlayAlpha(), 127);
}

// Where no copy holds Ctrl+Alt+R, the oldest copy takes the request.
TEST(CommandLine, WithoutAHolderTheOldestCopyTakesIt) {
  const bool held = RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_ALT, 'R') != FALSE;
  ASSERT_TRUE(held) << "Ctrl+Alt+R is taken";
  auto older = std::make_unique<Program>(LaunchOptions{.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(older->WaitForOverlay(), nullptr);
  Program newer(*older, {});
  ASSERT_NE(newer.WaitForOverlay(), nullptr);
  EXPECT_EQ(Invoke(newer, L"/opacity:60").exitCode, 0u);
  UnregisterHotKey(nullptr, 9);
  EXPECT_EQ(older->OverlayAlpha(), 60);
  EXPECT_EQ(newer.OverlayAlpha(), 127);
}

// The copy a request goes to is chosen without asking anything of it: a hung holder is
// still the running copy. The command fails within the answer's time-out, starts no
// second tint, and hands the request to no other copy.
TEST(CommandLine, AHungCopyFailsTheRequestAndNoOtherCopyTakesIt) {
  auto holder = std::make_unique<Program>(LaunchOptions{.ini = settings_file::Bytes("10", "127")});
  ASSERT_NE(holder->WaitForOverlay(), nullptr);
  Program other(*holder, {});
  ASSERT_NE(other.WaitForOverlay(), nullptr);
  const std::string before = ReadFileBytes(holder->IniPath());
  const auto timed = [&](const std::wstring& arguments, Invocation& run) {
    const auto started = std::chrono::steady_clock::now();
    run = Invoke(other, arguments);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started);
  };
  // What a command costs here when it is answered at once: far more where the program
  // is emulated than the few tens of milliseconds it takes on Windows.
  Invocation answered;
  const auto startCost = timed(L"/opacity:127", answered);
  ASSERT_EQ(answered.exitCode, 0u);
  Invocation run;
  std::chrono::milliseconds took{};
  {
    const desktop::SuspendedThreads hung(holder->Pid());
    ASSERT_GT(hung.Count(), 0u);
    took = timed(L"/opacity:150", run);
  }
  EXPECT_EQ(run.exitCode, 1u);
  // One 5 s time-out, not one per message, nor a wait without end.
  EXPECT_LE(took, std::max<std::chrono::milliseconds>(6s, startCost + 5500ms))
      << took.count() << " ms, " << startCost.count() << " ms when answered";
  EXPECT_TRUE(run.windows.empty()) << "a second copy was started";
  EXPECT_TRUE(Contains(run.errorOutput, "did not answer within 5 seconds")) << run.errorOutput;
  // Answering again, the hung copy finds no request left waiting for it.
  Pump(500ms);
  EXPECT_EQ(holder->OverlayAlpha(), 127);
  EXPECT_EQ(other.OverlayAlpha(), 127);
  EXPECT_EQ(ReadFileBytes(holder->IniPath()), before);
  int overlays = 0;
  for (HWND w = FindWindowW(L"TForm1", nullptr); w;
       w = FindWindowExW(nullptr, w, L"TForm1", nullptr)) {
    overlays += IsWindowVisible(w) != FALSE;
  }
  EXPECT_EQ(overlays, 2);
}

// A settings file the running copy cannot write: the request still takes effect, all of
// it, and the command says it was applied but not saved.
TEST(CommandLine, ARequestTheCopyCannotSaveIsAppliedWholeAndSaysSo) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const std::string before = ReadFileBytes(app.IniPath());
  Invocation run;
  {
    const HANDLE locked =
        CreateFileW(app.IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    run = Invoke(app, L"/opacity:33 /hide");
    CloseHandle(locked);
  }
  EXPECT_EQ(run.exitCode, 3u);
  EXPECT_TRUE(Contains(run.errorOutput, "applied the request but could not save it"))
      << run.errorOutput;
  EXPECT_FALSE(Contains(run.errorOutput, "refused")) << run.errorOutput;
  EXPECT_EQ(app.OverlayAlpha(), 33);
  EXPECT_FALSE(IsWindowVisible(overlay)) << "the step after the failed save was skipped";
  EXPECT_EQ(ReadFileBytes(app.IniPath()), before);
  EXPECT_EQ(app.WaitForMessageBox(500ms), nullptr) << "the running copy told it as well";
  // Saved again once the file can be written.
  EXPECT_EQ(Invoke(app, L"/opacity:40 /show").exitCode, 0u);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("10", "40"));
}

// The message is untrusted: anything but a well-formed request is refused, and the
// copy goes on as it was.
TEST(CommandLine, AMalformedRequestMessageIsRefusedAndHarmless) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  const std::string before = ReadFileBytes(app.IniPath());
  // tag "STRQ", version 1, one step: opacity 90, as the program writes it; then spoiled.
  const unsigned char good[] = {0x53, 0x54, 0x52, 0x51, 1, 0, 1, 0, 1, 0, 90, 0};
  struct Spoilt {
    const char* name;
    ULONG_PTR tag;
    std::basic_string<unsigned char> bytes;
  };
  const std::basic_string<unsigned char> whole(good, sizeof good);
  auto with = [&](std::size_t at, unsigned char b) {
    auto s = whole;
    s[at] = b;
    return s;
  };
  const Spoilt cases[] = {
      {"another tag", 0x12345678, whole},
      {"empty", 0x51525453, {}},
      {"short", 0x51525453, whole.substr(0, 11)},
      {"long", 0x51525453, whole + static_cast<unsigned char>(0)},
      {"version 2", 0x51525453, with(4, 2)},
      {"two steps said", 0x51525453, with(6, 2)},
      {"unknown action", 0x51525453, with(8, 9)},
      {"opacity 0", 0x51525453, with(10, 0)},
      {"opacity 256", 0x51525453, with(11, 1)},
  };
  for (const Spoilt& c : cases) {
    SCOPED_TRACE(c.name);
    COPYDATASTRUCT data{c.tag, static_cast<DWORD>(c.bytes.size()),
                        c.bytes.empty() ? nullptr : const_cast<unsigned char*>(c.bytes.data())};
    DWORD_PTR answer = 1;
    ASSERT_TRUE(SendMessageTimeoutW(overlay, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, 0u);
  }
  EXPECT_EQ(app.OverlayAlpha(), 127);
  EXPECT_EQ(ReadFileBytes(app.IniPath()), before);
  // The well-formed one is taken, so the refusals above were for their faults.
  COPYDATASTRUCT data{0x51525453, sizeof good, const_cast<unsigned char*>(good)};
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(overlay, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                  SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(app.OverlayAlpha(), 90);
}

}  // namespace
}  // namespace e2e
