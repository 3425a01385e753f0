// The INI file object writes a file as the system's profile writer does, but where it
// is: checked against WritePrivateProfileStringA itself, byte for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "exceptions.h"
#include "files.h"
#include "ini_file.h"
#include "text.h"

namespace st {
namespace {

// The program's title in GB2312, whose second bytes include 0xC1 and 0xBB.
constexpr char kTitle[] =
    "Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7";

class ProfileWriterTest : public testing::Test {
 protected:
  std::wstring Path(const wchar_t* name) const { return folder_ / name; }
  desktop::TempFolder folder_{L"st-profile"};
};

// What the system's writer makes of a file, and what the INI object makes of it.
struct Written {
  std::string system, ours;
};

Written WriteBoth(const std::optional<std::string>& before, const std::wstring& systemPath,
                  const std::wstring& ourPath) {
  if (before) {
    desktop::WriteFileBytes(systemPath, *before);
    desktop::WriteFileBytes(ourPath, *before);
  }
  // The A function's section, as it hands it on: through the ANSI code page.
  const std::wstring section = FromCodePage(kTitle, CP_ACP);
  WritePrivateProfileStringW(section.c_str(), L"Color", L"16711690", systemPath.c_str());
  WritePrivateProfileStringW(section.c_str(), L"AV", L"90", systemPath.c_str());
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, systemPath.c_str());
  {
    TIniFile ini(ourPath);
    ini.WriteIntegers(kTitle, {{"Color", 16711690}, {"AV", 90}});
  }
  return {desktop::ReadFileBytes(systemPath), desktop::ReadFileBytes(ourPath)};
}

TEST_F(ProfileWriterTest, WritesTheBytesTheSystemWrites) {
  const std::string section = std::string("[") + kTitle + "]\r\n";
  const struct {
    const char* what;
    std::optional<std::string> before;
  } cases[] = {
      {"no file", std::nullopt},
      {"an empty file", ""},
      {"the program's own file", section + "Color=10\r\nAV=127\r\n"},
      {"one key missing", section + "AV=127\r\n"},
      {"other sections around it", "[A]\r\nx=1\r\n" + section + "AV=1\r\n[B]\r\ny=2\r\n"},
      {"hand-written keys after it", section + "Color=10\r\nAV=200\r\nHideFromCapture=0\r\n"},
      {"keys spelt in other cases", section + "color=1\r\nav=2\r\n"},
      {"no line end at the end", "[A]\r\nx=1"},
      {"the section last without its keys", "[A]\r\nx=1\r\n" + section},
      {"values longer than the new ones",
       section + "Color=-2147483648\r\nAV=-2147483648\r\n[B]\r\ny=2\r\n"},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0"
                                           "1\0\r\0\n\0",
                                           22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring system = Path(L"system.ini"), ours = Path(L"ours.ini");
    DeleteFileW(system.c_str());
    DeleteFileW(ours.c_str());
    const Written written = WriteBoth(c.before, system, ours);
    EXPECT_FALSE(written.system.empty());
    EXPECT_EQ(written.ours, written.system);
  }
}

// Where Wine's writer rewrites every line of a file and Windows' edits only the key's,
// the file keeps what the user wrote: blank lines and comments stay where they were.
TEST_F(ProfileWriterTest, KeepsTheLinesItDoesNotSet) {
  const std::wstring path = Path(L"ScreenTint.ini");
  desktop::WriteFileBytes(
      path, "; mine\r\n\r\n[A]\r\n  x = 1 \r\n\r\n[" + std::string(kTitle) + "]\r\nAV = 3\r\n\r\n");
  {
    TIniFile ini(path);
    ini.WriteIntegers(kTitle, {{"Color", 265}, {"AV", 90}});
  }
  EXPECT_EQ(desktop::ReadFileBytes(path), "; mine\r\n\r\n[A]\r\n  x = 1 \r\n\r\n[" +
                                              std::string(kTitle) +
                                              "]\r\nAV=90\r\nColor=265\r\n\r\n");
}

TEST_F(ProfileWriterTest, AHardLinkedFileStaysOneFileAndNothingIsLeftBesideIt) {
  const std::wstring path = Path(L"ScreenTint.ini"), other = Path(L"kept.ini");
  desktop::WriteFileBytes(other, std::string("[") + kTitle + "]\r\nColor=10\r\nAV=127\r\n");
  ASSERT_TRUE(CreateHardLinkW(path.c_str(), other.c_str(), nullptr));
  {
    TIniFile ini(path);
    ini.WriteIntegers(kTitle, {{"Color", 265}, {"AV", 9}});
  }
  EXPECT_EQ(desktop::ReadFileBytes(other),
            std::string("[") + kTitle + "]\r\nColor=265\r\nAV=9\r\n");
  EXPECT_EQ(desktop::FolderEntries(folder_.Path()),
            (std::vector<std::wstring>{L"ScreenTint.ini", L"kept.ini"}));
}

TEST_F(ProfileWriterTest, ALockedFileIsRefusedAndKeepsItsBytes) {
  const std::wstring path = Path(L"ScreenTint.ini");
  const std::string before = std::string("[") + kTitle + "]\r\nColor=10\r\nAV=127\r\n";
  desktop::WriteFileBytes(path, before);
  // An editor that holds the file open for itself.
  const HANDLE held =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    TIniFile ini(path);
    ini.WriteIntegers(kTitle, {{"Color", 265}, {"AV", 9}});
    ADD_FAILURE() << "the write to a locked file was reported as done";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), L"Unable to write to " + path);
  }
  CloseHandle(held);
  EXPECT_EQ(desktop::ReadFileBytes(path), before);
}

// Threads stand in for copies: each write starts from the bytes the last one left, so
// every key of every writer is there at the end.
TEST_F(ProfileWriterTest, WritesAtOnceEachLand) {
  const std::wstring path = Path(L"ScreenTint.ini");
  constexpr int kWriters = 4, kKeysEach = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int k = 0; k < kKeysEach; ++k) {
        const std::string key = "k" + std::to_string(w) + "_" + std::to_string(k);
        TIniFile ini(path);
        ini.WriteIntegers(kTitle, {{key, k}});
      }
    });
  }
  for (auto& writer : writers) writer.join();
  TIniFile ini(path);
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeysEach; ++k) {
      const std::string key = "k" + std::to_string(w) + "_" + std::to_string(k);
      EXPECT_EQ(ini.ReadInteger(kTitle, key, -1), k) << key;
    }
  }
}

}  // namespace
}  // namespace st
