/*
 * Tests the check of a program's imports against the oldest Windows it supports. The first two
 * tests run ImportsAboveFloor on a small table of their own, so that their results do not depend
 * on the real one. The last two examine the real data: DocumentedMinimums, and what Provides and
 * DocumentedMinimum say of each function looked up at run time.
 */
#include "api_floor.h"

#include <gtest/gtest.h>

#include <set>

namespace st::pe {
namespace {

// The "*" row covers a whole library, which is why both malloc and the nameless ordinal 17 of
// msvcrt.dll pass below, while ordinal 5 of kernel32.dll, which has no such row, is reported.
constexpr ApiMinimum kTable[] = {
    {"msvcrt.dll", "*", kWindows2000},
    {"kernel32.dll", "CloseHandle", kWindowsXP},
    {"kernel32.dll", "GetTickCount64", kWindowsVista},
    {"user32.dll", "SetWindowDisplayAffinity", kWindows7},
    {"user32.dll", "GetDpiForWindow", kWindows10},
    {"user32.dll", "GetSystemMetricsForDpi", kWindows10Version1607},
};

TEST(ApiFloor, NamesEachImportNewerThanTheFloorOrMissingFromTheTable) {
  struct Case {
    Import import;
    std::string expected;  // empty: within the floor
  };
  // Library names match whatever their case, and a message repeats the import's own spelling. A
  // minimum equal to the floor passes, as SetWindowDisplayAffinity does at Windows 7. An import
  // without a row is reported, not let through.
  const Case cases[] = {
      {{"KERNEL32.dll", "CloseHandle", 0}, ""},
      {{"kernel32.DLL", "GetTickCount64", 0}, ""},
      {{"USER32.dll", "SetWindowDisplayAffinity", 0}, ""},
      {{"msvcrt.dll", "malloc", 0}, ""},
      {{"MSVCRT.DLL", "", 17}, ""},
      {{"USER32.dll", "GetDpiForWindow", 0},
       "USER32.dll!GetDpiForWindow needs Windows 10.0, newer than the supported 6.1"},
      {{"USER32.dll", "GetSystemMetricsForDpi", 0},
       "USER32.dll!GetSystemMetricsForDpi needs Windows 10.0.14393, newer than the supported 6.1"},
      {{"USER32.dll", "GetDpiForSystem", 0},
       "USER32.dll!GetDpiForSystem has no documented minimum in the table"},
      {{"KERNEL32.dll", "", 5}, "KERNEL32.dll ordinal 5 has no documented minimum in the table"},
      {{"shcore.dll", "GetDpiForMonitor", 0},
       "shcore.dll!GetDpiForMonitor has no documented minimum in the table"},
  };
  for (const Case& c : cases) {
    // One import at a time, so that each finding belongs to its case.
    const auto found = ImportsAboveFloor(std::span(&c.import, 1), kWindows7, kTable);
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << c.import.function << ": " << (found.empty() ? "" : found[0]);
    } else {
      EXPECT_EQ(found, std::vector<std::string>{c.expected});
    }
  }
}

TEST(ApiFloor, ALowerFloorRejectsWhatSevenAccepts) {
  const Import imports[] = {{"KERNEL32.dll", "GetTickCount64", 0},
                            {"USER32.dll", "SetWindowDisplayAffinity", 0},
                            {"KERNEL32.dll", "CloseHandle", 0}};
  EXPECT_EQ(ImportsAboveFloor(imports, kWindows7, kTable).size(), 0u);
  EXPECT_EQ(ImportsAboveFloor(imports, kWindowsVista, kTable).size(), 1u);
  // GetTickCount64 (Vista) and SetWindowDisplayAffinity (7) are above XP; CloseHandle, at XP
  // itself, is not. With Vista as the floor only SetWindowDisplayAffinity is left.
  EXPECT_EQ(ImportsAboveFloor(imports, kWindowsXP, kTable).size(), 2u);
}

TEST(ApiFloor, TheDocumentedTableNamesEachFunctionOnceAndItsRuntimeOnlyCallsAsNewer) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const ApiMinimum& m : DocumentedMinimums()) {
    // emplace reports false for a pair already in the set, so a second row for the same function
    // fails here.
    EXPECT_TRUE(seen.emplace(m.dll, m.function).second) << m.dll << "!" << m.function;
  }
  // The calls the program makes only through GetProcAddress must stay above the floor
  // in the table, or importing one by mistake would pass.
  const Import runtimeOnly[] = {{"user32.dll", "GetDpiForWindow", 0},
                                {"user32.dll", "SetProcessDpiAwarenessContext", 0},
                                {"shcore.dll", "GetDpiForMonitor", 0}};
  for (const Import& i : runtimeOnly) {
    const auto found = ImportsAboveFloor(std::span(&i, 1), kSupportedFloor, DocumentedMinimums());
    // An assertion that ends the test, because the next line reads found[0].
    ASSERT_EQ(found.size(), 1u) << i.function;
    // A function missing from the table would give one finding as well; only this wording shows
    // that it has a row and that the row is newer than the floor.
    EXPECT_NE(found[0].find("needs Windows"), std::string::npos) << found[0];
  }
}

// What a Windows provides of the functions looked up at run time, as the test variant
// of the program hides the rest.
TEST(ApiFloor, EachWindowsProvidesTheRuntimeFunctionsItsDocumentationPromises) {
  // The two Windows 10 builds lie on either side of 14393: GetDpiForWindow and
  // GetSystemMetricsForDpi are expected absent at 10586 and present at 17763, so a comparison that
  // ignored the build number would fail.
  constexpr WindowsVersion seven{6, 1, 7601}, eightOne{6, 3, 9600}, v1511{10, 0, 10586},
      v1809{10, 0, 17763};
  const struct {
    RuntimeFunction function;
    bool seven, eightOne, v1511, v1809;
  } cases[] = {
      {RuntimeFunction::RtlGetVersion, true, true, true, true},
      {RuntimeFunction::SetDefaultDllDirectories, false, true, true, true},
      {RuntimeFunction::SetWindowDisplayAffinity, true, true, true, true},
      {RuntimeFunction::ChangeWindowMessageFilterEx, true, true, true, true},
      {RuntimeFunction::GetDpiForMonitor, false, true, true, true},
      {RuntimeFunction::GetDpiForWindow, false, false, false, true},
      {RuntimeFunction::GetSystemMetricsForDpi, false, false, false, true},
      {RuntimeFunction::DwmSetWindowAttribute, true, true, true, true},
      {RuntimeFunction::MiniDumpWriteDump, true, true, true, true},
  };
  for (const auto& c : cases) {
    const std::string_view name = DocumentedMinimum(c.function).function;
    EXPECT_EQ(Provides(seven, c.function), c.seven) << name;
    EXPECT_EQ(Provides(eightOne, c.function), c.eightOne) << name;
    EXPECT_EQ(Provides(v1511, c.function), c.v1511) << name;
    EXPECT_EQ(Provides(v1809, c.function), c.v1809) << name;
  }
  // Each one names its own function and library.
  EXPECT_EQ(DocumentedMinimum(RuntimeFunction::GetDpiForMonitor).dll, "shcore.dll");
  EXPECT_EQ(DocumentedMinimum(RuntimeFunction::DwmSetWindowAttribute).dll, "dwmapi.dll");
  // SymCleanup is not among the cases above, so its row is checked only here.
  EXPECT_EQ(DocumentedMinimum(RuntimeFunction::SymCleanup).function, "SymCleanup");
}

}  // namespace
}  // namespace st::pe
