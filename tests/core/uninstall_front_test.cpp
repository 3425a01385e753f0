/*
 * Covers the command lines an uninstaller's front passes on, as string work with no process
 * started. The front strips its own program name, hands the remaining switches to a copied wizard
 * together with the install folder, and decides whether that wizard will be silent. A second kind
 * of line asks another copy to remove the front's file and folders, and it is built by one
 * function and read back by another. Both sides must agree on quoting, spacing and order, so a
 * change to one format needs a matching change in its reader.
 */
#include "uninstall_front.h"

#include <gtest/gtest.h>

namespace {

// A quoted name ends at its closing quote and an unquoted one at the first blank, space or tab.
// With no closing quote the whole line is the name, which leaves no arguments. Blanks around the
// arguments are trimmed.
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

// The folder has spaces but no quotes, so it must come last, where it can run to the end of the
// line. For the same reason a caller's _?= takes everything after it along: in "_?=D:\elsewhere
// /S" the /S is dropped too.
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

TEST(UninstallFront, TheRemovalLineNamesTheHandleTheFileAndTheFoldersInQuotes) {
  // The number is written in decimal, and the folders keep their order, here the inner one before
  // its parent.
  const st::FrontRemoval removal{
      1234,
      L"C:\\T\\ScreenTint-uninstall\\5-6\\uninstall.exe",
      {L"C:\\T\\ScreenTint-uninstall\\5-6", L"C:\\T\\ScreenTint-uninstall"}};
  EXPECT_EQ(st::FrontRemovalCommandLine(L"C:\\T\\ScreenTint-uninstall-5-6.exe", removal),
            L"\"C:\\T\\ScreenTint-uninstall-5-6.exe\" /REMOVEFRONT=1234 "
            L"\"C:\\T\\ScreenTint-uninstall\\5-6\\uninstall.exe\" "
            L"\"C:\\T\\ScreenTint-uninstall\\5-6\" \"C:\\T\\ScreenTint-uninstall\"");
}

// What the copy reads from its command line is what the front asked for.
TEST(UninstallFront, TheRemovalIsReadBackFromTheCopysCommandLine) {
  const st::FrontRemoval cases[] = {
      {1,
       L"C:\\Users\\A B\\Temp\\ScreenTint-uninstall\\9-9\\uninstall.exe",
       {L"C:\\Users\\A B\\Temp\\ScreenTint-uninstall\\9-9",
        L"C:\\Users\\A B\\Temp\\ScreenTint-uninstall"}},
      {0xFFFFFFFFu, L"D:\\用户 数据\\ScreenTint\\uninstall.exe", {L"D:\\用户 数据\\ScreenTint"}},
      {700, L"C:\\T\\Uninstall.EXE", {}},
  };
  for (const st::FrontRemoval& removal : cases) {
    // The program path holds a space, so the reader gets the right arguments only if that path was
    // quoted.
    const std::wstring line = st::FrontRemovalCommandLine(L"C:\\T e\\copy.exe", removal);
    const auto read = st::ParseFrontRemoval(st::ArgumentsAfterProgramName(line));
    // A failed parse must stop the test here, because the lines below dereference the result.
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_EQ(read->frontProcess, removal.frontProcess) << line;
    EXPECT_EQ(read->file, removal.file) << line;
    EXPECT_EQ(read->folders, removal.folders) << line;
  }
}

// Anything else is not a removal, so that no other switches, and no other file than a
// front, are ever taken for one.
TEST(UninstallFront, OnlyAWellFormedRemovalIsRead) {
  // Each row breaks one part of the format. The number must be from 1 to 4294967295, so 0 and
  // 4294967296 both fail. Paths must be quoted, closed, not empty and one space apart. The file
  // must be named exactly uninstall.exe and have a folder before it, though the round trip above
  // shows that its letter case is free.
  const wchar_t* const cases[] = {
      L"",
      L"/S",
      L"/REMOVEFRONT=",
      L"/REMOVEFRONT=12",
      L"/removefront=12 \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=0 \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=4294967296 \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=99999999999999999999 \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=-1 \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=1x \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=12 C:\\a\\uninstall.exe",
      L"/REMOVEFRONT=12 \"\"",
      L"/REMOVEFRONT=12 \"C:\\a\\uninstall.exe",
      L"/REMOVEFRONT=12  \"C:\\a\\uninstall.exe\"",
      L"/REMOVEFRONT=12 \"C:\\a\\uninstall.exe\" /S",
      L"/REMOVEFRONT=12 \"C:\\a\\uninstall.exe\" \"\"",
      L"/REMOVEFRONT=12 \"C:\\a\\ScreenTint.exe\"",
      L"/REMOVEFRONT=12 \"C:\\a\\notuninstall.exe\"",
      L"/REMOVEFRONT=12 \"uninstall.exe\"",
      L"/S /REMOVEFRONT=12 \"C:\\a\\uninstall.exe\"",
  };
  for (const wchar_t* arguments : cases) {
    EXPECT_FALSE(st::ParseFrontRemoval(arguments).has_value()) << arguments;
  }
}

}  // namespace
