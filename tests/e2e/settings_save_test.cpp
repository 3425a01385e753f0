// The settings file stays the file the user keeps: saved where it is, one copy at a
// time, and never left half-written.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "quick_request.h"

namespace e2e {
namespace {

// The running copy's answer to a command-line request, sent as another copy sends it.
enum class Answer { Applied, AppliedNotSaved, Refused, None };

Answer SendRequest(HWND overlay, const std::wstring& switches) {
  std::vector<std::wstring> words;
  for (std::size_t at = 0; at < switches.size();) {
    const std::size_t space = switches.find(L' ', at);
    const std::size_t end = space == std::wstring::npos ? switches.size() : space;
    words.push_back(switches.substr(at, end - at));
    at = end + 1;
  }
  const st::ParsedCommandLine parsed = st::ParseCommandLine(words);
  if (parsed.error) throw std::logic_error("a request the program refuses to send");
  std::vector<std::uint8_t> bytes = st::EncodeQuickRequest(parsed.request);
  COPYDATASTRUCT data{st::kQuickRequestTag, static_cast<DWORD>(bytes.size()), bytes.data()};
  DWORD_PTR applied = 0;
  if (!SendMessageTimeoutW(overlay, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK,
                           10000, &applied)) {
    return Answer::None;
  }
  switch (applied) {
    case st::kRequestApplied:
      return Answer::Applied;
    case st::kRequestAppliedNotSaved:
      return Answer::AppliedNotSaved;
    default:
      return Answer::Refused;
  }
}

BY_HANDLE_FILE_INFORMATION FileIdentity(const std::wstring& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
  }
  return info;
}

using desktop::FolderEntries;

const std::vector<std::wstring> kOnlyTheProgramAndItsFile{L"ScreenTint.exe", L"ScreenTint.ini"};

TEST(SettingsSave, EveryWayOfSavingWritesThroughAHardLink) {
  const TempFolder kept(L"st-kept");
  const std::wstring keptFile = kept / L"ScreenTint.ini";
  WriteFileBytes(keptFile, settings_file::Bytes("10", "127"));
  Program app({.iniLinkedTo = keptFile});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(FileIdentity(app.IniPath()).nNumberOfLinks, 2u);

  {
    SCOPED_TRACE("the command line");
    Program invoked(app, {.arguments = L"/opacity:60"});
    ASSERT_TRUE(invoked.WaitForExit(10s));
    EXPECT_EQ(invoked.ExitCode(), 0u);
    EXPECT_EQ(ReadFileBytes(keptFile), settings_file::Bytes("10", "60"));
  }
  {
    SCOPED_TRACE("a quick key");
    PostMessageW(overlay, WM_HOTKEY, GlobalFindAtomA("ScreenTintDarkerHotKey"),
                 MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_PRIOR));
    EXPECT_TRUE(
        WaitUntil([&] { return ReadFileBytes(keptFile) == settings_file::Bytes("10", "76"); }, 3s))
        << ReadFileBytes(keptFile);
  }
  {
    SCOPED_TRACE("the dialog");
    hotkey::Press();
    auto dialog = SettingsDialog::WaitFor(app);
    ASSERT_TRUE(dialog);
    dialog->ClickCell(9);  // red, stored as 0x0000FF + 10
    ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() == 9; }, 2s));
    ClickCentre(dialog->apply);
    ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, 3s));
    EXPECT_EQ(ReadFileBytes(keptFile), settings_file::Bytes("265", "76"));
  }
  const auto linked = FileIdentity(app.IniPath()), original = FileIdentity(keptFile);
  EXPECT_EQ(linked.nNumberOfLinks, 2u) << "the link was cut";
  EXPECT_EQ(linked.nFileIndexLow, original.nFileIndexLow);
  EXPECT_EQ(linked.nFileIndexHigh, original.nFileIndexHigh);
  EXPECT_EQ(FolderEntries(app.Folder()), kOnlyTheProgramAndItsFile);
}

// Both copies of one folder apply 100 requests at once; each save starts from what the
// other's last one left, so every one lands and nothing else in the file is lost.
TEST(SettingsSave, TwoCopiesSavingAtOnceBothLandAndKeepTheRestOfTheFile) {
  const std::string rest =
      "HideFromCapture=1\r\nAllMonitors=1\r\n[Another program]\r\nWindow=3\r\n";
  const auto file = [&](const char* color, const char* av) {
    return settings_file::Section() + "Color=" + color + "\r\nAV=" + av + "\r\n" + rest;
  };
  Program first({.ini = file("10", "127")});
  ASSERT_NE(first.WaitForOverlay(), nullptr);
  Program second(first, {});
  const HWND overlays[] = {first.WaitForOverlay(), second.WaitForOverlay()};
  ASSERT_NE(overlays[1], nullptr);
  ASSERT_NE(overlays[0], overlays[1]);

  constexpr int kRequests = 100;
  std::array<int, 2> applied{};
  std::vector<std::thread> senders;
  for (int copy = 0; copy < 2; ++copy) {
    senders.emplace_back([&, copy] {
      for (int i = 0; i < kRequests; ++i) {
        // The two copies' values never meet, so the last one tells who wrote last.
        const int alpha = copy == 0 ? 20 + i : 130 + i;
        const wchar_t* color = i % 2 ? L"/color:red" : L"/color:blue";
        applied[copy] += SendRequest(overlays[copy], std::wstring(color) + L" /opacity:" +
                                                         std::to_wstring(alpha)) == Answer::Applied;
      }
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(applied[0], kRequests);
  EXPECT_EQ(applied[1], kRequests);
  EXPECT_EQ(first.WaitForMessageBox(0ms), nullptr) << "a save was refused";
  EXPECT_EQ(second.WaitForMessageBox(0ms), nullptr) << "a save was refused";
  // The last request of either copy is red (i = 99): one of theirs is the file's.
  const std::string bytes = ReadFileBytes(first.IniPath());
  EXPECT_TRUE(bytes == file("265", "119") || bytes == file("265", "229")) << bytes;
  EXPECT_EQ(FolderEntries(first.Folder()), kOnlyTheProgramAndItsFile);
}

// Sets an environment variable for the copies started while it lives.
class EnvironmentScope {
 public:
  EnvironmentScope(const wchar_t* name, const std::wstring& value) : name_(name) {
    SetEnvironmentVariableW(name, value.c_str());
  }
  ~EnvironmentScope() { SetEnvironmentVariableW(name_, nullptr); }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  const wchar_t* name_;
};

// A variant of the program ends itself, as a kill would, at each step of a save. The
// new values are shorter than the old, so the file must also lose its old end.
TEST(SettingsSave, EndedAtAnyStepOfASaveTheFileHoldsTheOldValuesOrTheNew) {
  const std::string other = "[Another program]\r\nWindow=3\r\n";
  const std::string before = settings_file::Bytes("16711690", "200") + other;
  const std::string after = settings_file::Bytes("10", "5") + other;
  struct StepCase {
    int step;
    const char* name;
    std::string file;
    int alpha;
  };
  const StepCase cases[] = {
      {1, "opened", before, 200},
      {2, "its turn taken", before, 200},
      {3, "read", before, 200},
      {4, "written", after + std::string(before.size() - after.size(), '\n'), 5},
      {5, "its end set", after, 5},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ending = [&] {
      const EnvironmentScope endAt(L"ST_END_AT_REWRITE_STEP", std::to_wstring(c.step));
      return std::make_unique<Program>(
          LaunchOptions{.ini = before, .exe = EndsMidSaveProgramPath()});
    }();
    const HWND overlay = ending->WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(SendRequest(overlay, L"/color:black /opacity:5"), Answer::None);
    ASSERT_TRUE(ending->WaitForExit(10s)) << "the save never reached the step";
    hotkey::ForgetAtomOfKilledCopies();
    EXPECT_EQ(ReadFileBytes(ending->IniPath()), c.file);
    EXPECT_EQ(FolderEntries(ending->Folder()), kOnlyTheProgramAndItsFile);
    Program next(*ending, {});
    ASSERT_NE(next.WaitForOverlay(), nullptr);
    EXPECT_EQ(next.OverlayAlpha(), c.alpha);
  }
}

// Probes for settings_permissions.sh, which runs the program as a user without
// privileges, in the folder that ST_SETTINGS_FOLDER names, and hands it the requests.

// After /opacity:33 to a copy whose settings file is read-only.
TEST(SavePermissionsProbe, DISABLED_ARefusedSaveShowsItsMessageAndKeepsTheValue) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_NE(GetEnvironmentVariableW(L"ST_SETTINGS_FOLDER", folder, MAX_PATH), 0u);
  const HWND overlay = FindWindowW(L"TForm1", nullptr);
  ASSERT_NE(overlay, nullptr);
  const auto alpha = [&] {
    BYTE value = 0;
    GetLayeredWindowAttributes(overlay, nullptr, &value, nullptr);
    return value;
  };
  // The command line's request, applied though not saved.
  EXPECT_EQ(alpha(), 33) << "the applied value is not on the screen";
  // A quick key's save has no caller to tell: the running copy shows it.
  PressKeys({VK_CONTROL, VK_MENU, VK_PRIOR});
  const DWORD pid = desktop::ProcessOf(overlay);
  const HWND box = desktop::WaitForTopWindow(
      [&](HWND w) {
        return desktop::ProcessOf(w) == pid && ClassName(w) == L"#32770" && IsWindowVisible(w);
      },
      10s);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(MessageBoxText(box),
            L"Unable to write to " + std::wstring(folder) + L"\\ScreenTint.ini");
  EXPECT_EQ(alpha(), 33 + 16) << "the stepped value is not on the screen";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5s));
}

}  // namespace
}  // namespace e2e
