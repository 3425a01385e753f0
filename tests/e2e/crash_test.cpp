// What a crash of the real program leaves behind, through its crash reporter.
#include <gtest/gtest.h>

#include "driver.h"

namespace e2e {
namespace {

std::vector<std::wstring> DumpsIn(const std::wstring& folder) {
  return desktop::FilesIn(folder, L"*.dmp");
}

// While it lives, Wine prefers a dbghelp.dll found beside ScreenTint.exe to its own, as
// Windows does for any library that is not a known one (WINEDLLOVERRIDES dbghelp=n,b
// for that program alone; Wine reads the variable from the Unix environment, which a
// Windows parent cannot set for its child, so the same is set in the registry).
class PreferDbghelpBesideTheProgram {
 public:
  PreferDbghelpBesideTheProgram() {
    desktop::WriteRegistryString(HKEY_CURRENT_USER, kKey, L"dbghelp", L"native,builtin");
  }
  ~PreferDbghelpBesideTheProgram() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
  PreferDbghelpBesideTheProgram(const PreferDbghelpBesideTheProgram&) = delete;
  PreferDbghelpBesideTheProgram& operator=(const PreferDbghelpBesideTheProgram&) = delete;

 private:
  static constexpr wchar_t kKey[] = L"Software\\Wine\\AppDefaults\\ScreenTint.exe\\DllOverrides";
};

TEST(Crash, TheDumpIsWrittenByTheSystemsDbghelpNeverByOnePlantedBesideTheProgram) {
  const PreferDbghelpBesideTheProgram preferred;
  const std::wstring planted = BuiltPath(ST_PLANTED_DBGHELP);
  {
    // The plant works: a program that loads dbghelp by its bare name takes it.
    Program loader({.exe = BuiltPath(ST_LOAD_BY_NAME), .besideIt = {planted}});
    ASSERT_TRUE(loader.WaitForExit(20s));
    EXPECT_EQ(loader.ExitCode(), 0u);
    ASSERT_TRUE(FileExists(loader.Folder() + L"\\planted-library-loaded"))
        << "the planted library is not taken even by a program that asks for it by name";
  }

  Program app({.exe = CrashesProgramPath(), .besideIt = {planted}});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  PostMessageW(overlay, WM_CLOSE, 0, 0);  // this variant dies of it
  // Wine's minidump writer takes seconds, and far longer on a busy machine.
  const HWND box = app.WaitForMessageBox(120s);
  ASSERT_NE(box, nullptr) << "no crash report was shown";
  const std::wstring text = MessageBoxText(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(app.WaitForExit(10s));

  EXPECT_FALSE(FileExists(app.Folder() + L"\\planted-library-loaded"))
      << "the program loaded the library planted beside it";
  const auto dumps = DumpsIn(app.Folder());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(text.find(L"A crash report was written to:\n" + dumps[0]), std::wstring::npos);
  WIN32_FILE_ATTRIBUTE_DATA attrs{};
  ASSERT_TRUE(GetFileAttributesExW(dumps[0].c_str(), GetFileExInfoStandard, &attrs));
  EXPECT_GT(attrs.nFileSizeLow, 1000u);
}

}  // namespace
}  // namespace e2e
