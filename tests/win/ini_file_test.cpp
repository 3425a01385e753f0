/*
 * TIniFile is checked against real files: the tests prepare the path, go through ReadInteger and
 * WriteInteger, and look at the values or at what is left on disk. Where the disk is examined
 * after use, the object lives in an inner scope, so its destructor has run by then. Each test
 * works in a folder of its own.
 */
#include "ini_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "exceptions.h"
#include "files.h"

namespace st {
namespace {

// The program's section name: its title in GB2312.
constexpr char kSectionName[] =
    "Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7";
const std::string kSection = std::string("[") + kSectionName + "]\r\n";

// A fresh folder per test; its name can carry characters outside any ANSI code page
// and double-byte characters whose second byte is 0x5C in GBK (乗) and Shift-JIS (表).
class IniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"ini-屏幕乗表-" + std::to_wstring(GetTickCount());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    path_ = folder_ + L"\\ScreenTint.ini";
  }
  // The path may hold a file or a folder, so both removals are tried. The outer folder comes last
  // because Windows removes only empty ones.
  void TearDown() override {
    DeleteFileW(path_.c_str());
    RemoveDirectoryW(path_.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  std::wstring folder_, path_;
};

TEST_F(IniFileTest, MissingFileGivesTheDefaultsAndCreatesNothing) {
  {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger(kSectionName, "Color", 10), 10);
    EXPECT_EQ(ini.ReadInteger(kSectionName, "AV", 127), 127);
  }
  EXPECT_FALSE(desktop::FileExists(path_));
}

TEST_F(IniFileTest, ReadsOnlyTheTitleSection) {
  // Color stands only in the other section, so the title section must give the default 10 and not
  // 255, while 0x40 is read as 64.
  desktop::WriteFileBytes(path_,
                          "[Another title]\r\nColor=255\r\nAV=50\r\n" + kSection + "AV=0x40\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger(kSectionName, "Color", 10), 10);
  EXPECT_EQ(ini.ReadInteger(kSectionName, "AV", 127), 64);
  EXPECT_EQ(ini.ReadInteger("Another title", "Color", 10), 255);
}

TEST_F(IniFileTest, WritesTheBytesTheAnsiProfileFunctionsWrite) {
  {
    TIniFile ini(path_);
    ini.WriteInteger(kSectionName, "Color", 265);
    ini.WriteInteger(kSectionName, "AV", 127);
  }
  EXPECT_EQ(desktop::ReadFileBytes(path_), kSection + "Color=265\r\nAV=127\r\n");
}

TEST_F(IniFileTest, KeepsEveryOtherSectionAndKey) {
  desktop::WriteFileBytes(path_, "[Other]\r\nx=1\r\n" + kSection + "Color=5\r\nNote=keep me\r\n");
  {
    TIniFile ini(path_);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Color is
    // replaced where it stands, and the new AV goes after the section's last key.
    ini.WriteInteger(kSectionName, "Color", -2147483647 - 1);
    ini.WriteInteger(kSectionName, "AV", 0);
  }
  EXPECT_EQ(desktop::ReadFileBytes(path_),
            "[Other]\r\nx=1\r\n" + kSection + "Color=-2147483648\r\nNote=keep me\r\nAV=0\r\n");
}

TEST_F(IniFileTest, RefusedWriteRaisesWithThePath) {
  ASSERT_TRUE(CreateDirectoryW(path_.c_str(), nullptr));  // root ignores read-only files
  // Constructing the object on a folder must not raise; the exception has to come from
  // WriteInteger.
  TIniFile ini(path_);
  try {
    ini.WriteInteger(kSectionName, "Color", 10);
    FAIL() << "the write to a folder was reported as done";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), L"Unable to write to " + path_);
  }
}

}  // namespace
}  // namespace st
