#include "ini_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "app_strings.h"
#include "exceptions.h"
#include "files.h"
#include "settings.h"

namespace st {
namespace {

std::string SectionLine() {
  std::string line("[");
  line.append(kTitleGb2312).append("]\r\n");
  return line;
}
const std::string kSection = SectionLine();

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
    EXPECT_EQ(ini.ReadInteger(kTitleGb2312, kColorKey, kDefaultColor), 10);
    EXPECT_EQ(ini.ReadInteger(kTitleGb2312, kAlphaKey, kDefaultAlpha), 127);
  }
  EXPECT_FALSE(desktop::FileExists(path_));
}

TEST_F(IniFileTest, ReadsOnlyTheTitleSection) {
  desktop::WriteFileBytes(path_,
                          "[Another title]\r\nColor=255\r\nAV=50\r\n" + kSection + "AV=0x40\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger(kTitleGb2312, kColorKey, kDefaultColor), 10);
  EXPECT_EQ(ini.ReadInteger(kTitleGb2312, kAlphaKey, kDefaultAlpha), 64);
  EXPECT_EQ(ini.ReadInteger("Another title", kColorKey, kDefaultColor), 255);
}

TEST_F(IniFileTest, WritesTheBytesTheAnsiProfileFunctionsWrite) {
  {
    TIniFile ini(path_);
    ini.WriteInteger(kTitleGb2312, kColorKey, 265);
    ini.WriteInteger(kTitleGb2312, kAlphaKey, 127);
  }
  EXPECT_EQ(desktop::ReadFileBytes(path_), kSection + "Color=265\r\nAV=127\r\n");
}

TEST_F(IniFileTest, KeepsEveryOtherSectionAndKey) {
  desktop::WriteFileBytes(path_, "[Other]\r\nx=1\r\n" + kSection + "Color=5\r\nNote=keep me\r\n");
  {
    TIniFile ini(path_);
    ini.WriteInteger(kTitleGb2312, kColorKey, -2147483647 - 1);
    ini.WriteInteger(kTitleGb2312, kAlphaKey, 0);
  }
  EXPECT_EQ(desktop::ReadFileBytes(path_),
            "[Other]\r\nx=1\r\n" + kSection + "Color=-2147483648\r\nNote=keep me\r\nAV=0\r\n");
}

TEST_F(IniFileTest, RefusedWriteRaisesWithThePath) {
  ASSERT_TRUE(CreateDirectoryW(path_.c_str(), nullptr));  // root ignores read-only files
  TIniFile ini(path_);
  try {
    ini.WriteInteger(kTitleGb2312, kColorKey, 10);
    FAIL() << "the write to a folder was reported as done";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), L"Unable to write to " + path_);
  }
}

}  // namespace
}  // namespace st
