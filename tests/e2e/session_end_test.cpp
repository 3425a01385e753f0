// A session end, or the Restart Manager closing the program, told to one of its windows
// alone: the program ends as at a log-off, whichever window heard it.
#include <gtest/gtest.h>

#include <ostream>

#include "driver.h"

namespace e2e {
namespace {

// The program keeps a value named after its executable under this per-user key while it runs, so
// the value's presence shows whether it has cleaned up.
constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

bool EmulationValueExists() {
  // Only presence counts: a value of 0 would still be reported as existing.
  return desktop::ReadRegistryDword(HKEY_CURRENT_USER, kEmulationKey, L"ScreenTint.exe")
      .has_value();
}

struct SessionEndCase {
  const char* name;
  const wchar_t* windowClass;  // the one window told
  // Goes out as the lParam of both messages: 0 for a plain log-off, ENDSESSION_CLOSEAPP when the
  // Restart Manager asks.
  LPARAM reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const SessionEndCase& c, std::ostream* out) { *out << c.name; }

class SessionEndTest : public testing::TestWithParam<SessionEndCase> {};

TEST_P(SessionEndTest, EndsTheProgramWithNothingLeftAndTheSettingsUntouched) {
  const SessionEndCase& c = GetParam();
  const std::string settings = settings_file::Bytes("265", "200");
  Program app({.ini = settings});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  // Up with everything that could outlive it: the icon, the key and the browser's value.
  ASSERT_NE(app.WaitForWindow(L"TForm3"), nullptr);
  // Both must be seen present first, or the checks for their absence at the end would pass without
  // proving anything.
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay) && EmulationValueExists(); }, 30s))
      << "the program never showed its icon or never added its browser value";
  ASSERT_NE(hotkey::Atom(), 0);
  const HWND told = app.FindWindowOfClass(c.windowClass);
  ASSERT_NE(told, nullptr);

  DWORD_PTR mayEnd = 0;
  // The call's own result says only that the window answered within five seconds; the answer
  // itself lands in mayEnd.
  ASSERT_TRUE(SendMessageTimeoutW(told, WM_QUERYENDSESSION, 0, c.reason, SMTO_ABORTIFHUNG, 5000,
                                  &mayEnd));
  EXPECT_EQ(mayEnd, static_cast<DWORD_PTR>(TRUE)) << "the program refused to end";
  DWORD_PTR ignored = 0;
  // The result goes unchecked because the program may end while handling this message, which can
  // make the send fail. The wait for its exit decides instead.
  SendMessageTimeoutW(told, WM_ENDSESSION, TRUE, c.reason, SMTO_ABORTIFHUNG, 5000, &ignored);

  ASSERT_TRUE(app.WaitForExit(10s)) << "the program runs on, its tint on the screen";
  EXPECT_EQ(app.ExitCode(), 0u);
  EXPECT_FALSE(tray::HasIcon(overlay)) << "the tray icon outlived the program";
  EXPECT_EQ(hotkey::Atom(), 0) << "the hotkey's atom outlived the program";
  EXPECT_FALSE(EmulationValueExists()) << "the browser value outlived the program";
  EXPECT_EQ(ReadFileBytes(app.IniPath()), settings) << "the settings file was written";
}

INSTANTIATE_TEST_SUITE_P(
    ToOneWindow, SessionEndTest,
    testing::Values(SessionEndCase{"LogOffToTheOverlay", L"TForm1", 0},
                    SessionEndCase{"CloseAppToTheOverlay", L"TForm1", ENDSESSION_CLOSEAPP},
                    SessionEndCase{"CloseAppToTheMediaWindow", L"TForm3", ENDSESSION_CLOSEAPP},
                    SessionEndCase{"LogOffToTheApplicationWindow", L"TApplication", 0}),
    [](const testing::TestParamInfo<SessionEndCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e
