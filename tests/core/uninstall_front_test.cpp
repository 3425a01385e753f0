#include "uninstall_front.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallFront, TheArgumentsFollowTheProgramNameQuotedOrNot) {
  const struct {
    const wchar_t* commandLine;
    const wchar_t* arguments;
  } cases[] = {
      {L"\"C:\\Program Files\\ScreenTint\\uninstall.exe\" /S /REMOVESETTINGS",
       L"/S /REMOVESETTINGS"},
      {L"C:\\Users\\A\\uninstall.exe /S", L"/S"},
      {L"uninstall.exe\t /S  ", L"/S"},
      {L"\"C:\\a b\\uninstall.exe\"", L""},
      {L"uninstall.exe", L""},
      {L"\"C:\\unterminated quote /S", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(st::ArgumentsAfterProgramName(c.commandLine), c.arguments) << c.commandLine;
  }
}

TEST(UninstallFront, TheFolderComesLastUnquotedAndACallersOwnIsDropped) {
  const std::wstring copy = L"C:\\Users\\A B\\Temp\\ScreenTint-uninstall\\1\\Un.exe";
  const std::wstring folder = L"C:\\Users\\A B\\AppData\\Local\\Programs\\ScreenTint";
  const struct {
    const wchar_t* switches;
    std::wstring expected;
  } cases[] = {
      {L"/S /REMOVESETTINGS", L"\"" + copy + L"\" /S /REMOVESETTINGS _?=" + folder},
      {L"", L"\"" + copy + L"\" _?=" + folder},
      {L"  /S  ", L"\"" + copy + L"\" /S _?=" + folder},
      {L"/S _?=D:\\elsewhere", L"\"" + copy + L"\" /S _?=" + folder},
      {L"_?=D:\\elsewhere /S", L"\"" + copy + L"\" _?=" + folder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(st::WizardCommandLine(copy, c.switches, folder), c.expected) << c.switches;
  }
}

// Silent exactly where the wizard, reading its own command line, would be silent.
TEST(UninstallFront, TheWizardIsSilentOnlyForASlashSOfItsOwn) {
  const struct {
    const wchar_t* switches;
    bool silent;
  } cases[] = {
      {L"/S", true},
      {L"/S /REMOVESETTINGS", true},
      {L"/REMOVESETTINGS   /S", true},
      {L"\"a b\" /S", true},
      {L"/S _?=C:\\elsewhere", true},
      {L"", false},
      {L"/REMOVESETTINGS", false},
      {L"/s", false},
      {L"/SILENT", false},
      {L"\"/S\"", false},
      {L"/S\t/REMOVESETTINGS", false},
      {L"x/S", false},
      {L"\"a /S b\"", false},
      {L"_?=C:\\x /S", false},
      {L"/D=C:\\x /S", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(st::WizardRunsSilently(c.switches), c.silent) << c.switches;
  }
}

}  // namespace
