// The value that asks the browser control for its newest mode, as the real program
// leaves it after each way it can end, alone and beside a second copy.
#include <gtest/gtest.h>

#include <optional>

#include "driver.h"

namespace e2e {
namespace {

constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr wchar_t kProgramKey[] = L"Software\\Tarvelo";
constexpr DWORD kNewest = 11001;

std::optional<DWORD> EmulationValue() {
  return desktop::ReadRegistryDword(HKEY_CURRENT_USER, kEmulationKey, L"ScreenTint.exe");
}

void SetEmulationValue(std::optional<DWORD> value) {
  desktop::WriteRegistryDword(HKEY_CURRENT_USER, kEmulationKey, L"ScreenTint.exe", value);
}

bool ProgramKeyExists() { return desktop::RegistryKeyExists(HKEY_CURRENT_USER, kProgramKey); }

// Each test starts with no value and no record, and leaves the value as it found it.
class BrowserEmulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEmulationValue(std::nullopt);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  }
  void TearDown() override {
    hotkey::ForgetAtomOfKilledCopies();
    SetEmulationValue(original_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  }

  // The program is up with its media window's browser control made.
  static void WaitUntilUp(const Program& app) {
    ASSERT_NE(app.WaitForOverlay(), nullptr);
    ASSERT_NE(app.WaitForMediaWindow(), nullptr);
  }

  // The value and the program's record of it are both gone.
  static void ExpectNothingLeft(const char* after) {
    EXPECT_EQ(EmulationValue(), std::nullopt) << "the value is left " << after;
    EXPECT_FALSE(ProgramKeyExists()) << "the program's record is left " << after;
  }

 private:
  const std::optional<DWORD> original_ = EmulationValue();
};

TEST_F(BrowserEmulationTest, AValueLeftByAKilledCopyIsRemovedWhenTheNextOneExits) {
  {
    Program killed;
    ASSERT_NO_FATAL_FAILURE(WaitUntilUp(killed));
    ASSERT_TRUE(WaitUntil([] { return EmulationValue() == kNewest; }, 5s));
    killed.Kill();
    ASSERT_EQ(EmulationValue(), kNewest) << "a killed copy cleans up nothing";
  }
  Program next;
  ASSERT_NO_FATAL_FAILURE(WaitUntilUp(next));
  EXPECT_EQ(EmulationValue(), kNewest);
  ASSERT_TRUE(next.Close());
  EXPECT_EQ(next.ExitCode(), 0u);
  ExpectNothingLeft("after a normal run that followed a killed one");
}

TEST_F(BrowserEmulationTest, TheValueStaysWhileASecondCopyRunsAfterTheFirstExits) {
  // Two installations: the same executable name in different folders.
  Program first({.folderHint = L"first"});
  ASSERT_NO_FATAL_FAILURE(WaitUntilUp(first));
  Program second({.folderHint = L"second"});
  ASSERT_NO_FATAL_FAILURE(WaitUntilUp(second));
  EXPECT_EQ(EmulationValue(), kNewest);

  ASSERT_TRUE(first.Close());
  EXPECT_EQ(EmulationValue(), kNewest) << "removed while the second copy still runs";
  Pump(500ms);
  EXPECT_EQ(EmulationValue(), kNewest);
  ASSERT_TRUE(second.Close());
  ExpectNothingLeft("after both copies exited");
}

TEST_F(BrowserEmulationTest, AValueTheUserSetIsNeverTouched) {
  // The newest mode itself too: the value's content does not make it the program's.
  for (const DWORD users : {kNewest, DWORD{9000}}) {
    SCOPED_TRACE(users);
    SetEmulationValue(users);
    {
      Program app;
      ASSERT_NO_FATAL_FAILURE(WaitUntilUp(app));
      ASSERT_TRUE(app.Close());
    }
    EXPECT_EQ(EmulationValue(), users) << "after a normal run";
    {
      Program killed;
      ASSERT_NO_FATAL_FAILURE(WaitUntilUp(killed));
      killed.Kill();
    }
    {
      Program next;
      ASSERT_NO_FATAL_FAILURE(WaitUntilUp(next));
      ASSERT_TRUE(next.Close());
    }
    EXPECT_EQ(EmulationValue(), users) << "after a killed run and a normal one";
    EXPECT_FALSE(ProgramKeyExists()) << "the program recorded a value it did not add";
  }
}

// The crash reporter gives the value back before the process ends.
TEST_F(BrowserEmulationTest, TheValueIsRemovedWhenTheProgramCrashes) {
  Program app({.exe = CrashesProgramPath()});
  ASSERT_NO_FATAL_FAILURE(WaitUntilUp(app));
  ASSERT_EQ(EmulationValue(), kNewest);
  PostMessageW(app.WaitForOverlay(), WM_CLOSE, 0, 0);  // this variant dies of it
  // Wine's minidump writer takes seconds, and far longer on a busy machine.
  const HWND box = app.WaitForMessageBox(120s);
  ASSERT_NE(box, nullptr) << "no crash report was shown";
  ExpectNothingLeft("by the time the crash is reported");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(app.WaitForExit(10s));
  ExpectNothingLeft("after a crash");
}

}  // namespace
}  // namespace e2e
