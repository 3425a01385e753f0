/*
 * A test fills the ini path or leaves it empty, creates the form and checks the values the form
 * took from it. The saving tests go the other way, from Apply to the bytes on disk or to the
 * exception that a refused write raises. They all share the one path in ini_, so it is emptied
 * before and after each test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "form1_fixture.h"
#include "exceptions.h"
#include "files.h"
#include "settings_path.h"
#include "settings_rules.h"

namespace {

// The overlay form reads its settings from the file beside this test program.
class Form1SettingsTest : public Form1Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override {
    DestroyForm1();
    Clean();
  }
  // The path can hold a file or, after the refused save, a folder. Each call removes one kind and
  // fails without effect on the other.
  void Clean() {
    DeleteFileW(ini_.c_str());
    RemoveDirectoryW(ini_.c_str());
  }
  TForm1& Create() { return CreateForm1(); }
  // The colour as the settings file stores it, with its offset.
  static st::TColor StoredColor(TForm1& form) {
    return st::EncodeOverlayColor(form.Settings().Color());
  }
  // An apply that changes nothing is written all the same.
  static void ApplyAgain(TForm1& form) {
    form.Settings().Apply(form.Settings().Color(), form.Settings().Opacity());
  }
  void Write(std::string_view bytes) { desktop::WriteFileBytes(ini_, bytes); }

  const std::wstring ini_ = IniPathOfThisProgram();
  // The title in GB2312.
  const std::string section_ =
      "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n";
};

TEST_F(Form1SettingsTest, StartsWithTheDefaultsAtTheTopLeftWithoutAFile) {
  TForm1& form = Create();
  EXPECT_EQ(StoredColor(form), 10);
  EXPECT_EQ(form.AlphaBlendValue(), 127);
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);
  EXPECT_EQ(GetFileAttributesW(ini_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Form1SettingsTest, AppliesWhateverParsesAndWrapsTheOpacity) {
  // Opacity keeps its low eight bits: 300 - 256 = 44, 256 gives 0 and -1 gives 255. The colour
  // 2147483648 is one past the largest 32-bit integer, so the default 10 stands.
  const struct {
    const char* color;
    const char* av;
    st::TColor expectedColor;
    int expectedAlpha;
  } cases[] = {{"0x0000FF", "300", 255, 44},   {"$FF", "256", 255, 0},
               {"-2147483648", "-1", INT32_MIN, 255}, {"2147483648", "", 10, 127},
               {"0", "0", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.color) + " / " + c.av);
    Write(section_ + "Color=" + c.color + "\r\nAV=" + c.av + "\r\n");
    TForm1& form = Create();
    EXPECT_EQ(StoredColor(form), c.expectedColor);
    EXPECT_EQ(form.AlphaBlendValue(), c.expectedAlpha);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.expectedAlpha);
    // CreateForm1 builds the new form before it drops the old one, so without this two would exist
    // at once.
    form_.reset();
  }
}

TEST_F(Form1SettingsTest, SavesWhiteWithItsOffsetAsDecimal) {
  TForm1& form = Create();
  // 0xFFFFFF is 16777215, and the stored offset of 10 makes it 16777225.
  const std::string expected = section_ + "Color=16777225\r\nAV=200\r\n";
  form.Settings().Apply(0xFFFFFF, 200);
  EXPECT_EQ(desktop::ReadFileBytes(ini_), expected) << "an applied change is saved";
  Clean();
  ApplyAgain(form);
  EXPECT_EQ(desktop::ReadFileBytes(ini_), expected);
}

TEST_F(Form1SettingsTest, RefusedSaveRaisesAndKeepsTheAppliedValues) {
  TForm1& form = Create();
  // A folder at the ini path makes the write fail.
  ASSERT_TRUE(CreateDirectoryW(ini_.c_str(), nullptr));
  try {
    form.Settings().Apply(0x0000FF, 200);
    FAIL() << "a refused save was reported as done";
  } catch (const st::Exception& e) {
    EXPECT_EQ(e.Message(), L"Unable to write to " + ini_);
  }
  EXPECT_EQ(StoredColor(form), 0x000109);
  EXPECT_EQ(form.AlphaBlendValue(), 200);
  // The overlay paints the red that was picked, though the save failed.
  EXPECT_EQ(form.Color(), 0x0000FF);
  // The values already match here, yet the apply must try the save again and raise again.
  try {
    ApplyAgain(form);
    FAIL() << "a refused save was reported as done";
  } catch (const st::Exception& e) {
    EXPECT_EQ(e.Message(), L"Unable to write to " + ini_);
  }
}

}  // namespace
