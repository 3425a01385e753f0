#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "desktop.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::wstring> Dumps(const std::wstring& folder) {
  return desktop::FilesIn(folder, L"win_tests-*.dmp");
}

// Whichever thread fails, the window's or another beside it.
class CrashReporterTest : public testing::TestWithParam<const wchar_t*> {};

TEST_P(CrashReporterTest, WritesADumpReleasesTheHotKeyAndItsAtomAndTellsWhere) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring folder(exe);
  folder.resize(folder.find_last_of(L'\\'));
  for (const auto& old : Dumps(folder)) DeleteFileW(old.c_str());
  ASSERT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0) << "a copy already holds the atom";

  desktop::Process child(exe, GetParam());

  // Wine's minidump writer takes 6-8 s here and much longer on a busy machine.
  const HWND box = desktop::WaitForTopWindow(
      [&](HWND w) {
        return desktop::ProcessOf(w) == child.Pid() && IsWindowVisible(w) &&
               desktop::ClassName(w) == L"#32770";
      },
      30s);
  ASSERT_NE(box, nullptr) << "no report was shown";
  wchar_t text[2048] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 2048);
  // By the time the report shows, the program's resources are already released: the
  // key itself too, which only the window's thread can give back.
  EXPECT_EQ(GlobalFindAtomA("ScreenHighMyHotKey"), 0);
  EXPECT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'R')) << "Ctrl+Alt+R is still taken";
  UnregisterHotKey(nullptr, 1);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(child.Wait(10s).has_value()) << "the program did not end";

  const auto dumps = Dumps(folder);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(std::wstring(text).find(dumps[0]), std::wstring::npos) << text;
  WIN32_FILE_ATTRIBUTE_DATA attrs{};
  ASSERT_TRUE(GetFileAttributesExW(dumps[0].c_str(), GetFileExInfoStandard, &attrs));
  EXPECT_GT(attrs.nFileSizeLow, 1000u);
  DeleteFileW(dumps[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(OnEitherThread, CrashReporterTest,
                         testing::Values(L"--crash-child", L"--crash-child-thread"),
                         [](const testing::TestParamInfo<const wchar_t*>& param) {
                           return std::string(param.index == 0 ? "OnTheWindowsThread"
                                                              : "OnAnotherThread");
                         });

}  // namespace
