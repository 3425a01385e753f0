#include <gtest/gtest.h>

#include "installed.h"
#include "wizard.h"

namespace release {
namespace {

// The settings file section the program writes, in GB2312 bytes, with both keys.
std::string IniWith(const std::string& color, const std::string& av) {
  return "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n"
         "Color=" + color + "\r\nAV=" + av + "\r\n";
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

class Installer : public testing::Test {
 protected:
  void SetUp() override { RemoveAllTraces(); }
  void TearDown() override { RemoveAllTraces(); }

  static void InstallSilently(const std::wstring& switches = L"") {
    const auto code = Install(L"/S" + (switches.empty() ? L"" : L" " + switches));
    ASSERT_TRUE(code.has_value()) << "the installer did not finish";
    ASSERT_EQ(*code, 0u);
  }

  // Everything a silent install leaves, read from outside.
  static void ExpectInstalled() {
    const std::wstring dir = InstallDir();
    const std::wstring exe = InstalledExe();
    ASSERT_TRUE(FileExists(exe)) << "no program in the install folder";
    EXPECT_EQ(ReadBytes(exe), ReadBytes(ReleasedProgram())) << "not the released program";
    EXPECT_TRUE(FileExists(dir + L"\\uninstall.exe"));

    const auto version = ReadVersionInfo(exe);
    ASSERT_TRUE(version.has_value()) << "no version resource";
    EXPECT_EQ(version->fileVersion, Version());
    EXPECT_EQ(version->productVersion, Version());
    EXPECT_EQ(version->fixed, Version() + L".0");

    EXPECT_TRUE(SamePath(ShortcutTarget(ShortcutPath()), exe)) << ShortcutTarget(ShortcutPath());

    EXPECT_EQ(RegString(kUninstallKey, L"DisplayName"), L"ScreenTint");
    EXPECT_EQ(RegString(kUninstallKey, L"DisplayVersion"), Version());
    EXPECT_EQ(RegString(kUninstallKey, L"Publisher"), L"Tarvelo");
    EXPECT_EQ(RegString(kUninstallKey, L"DisplayIcon"), exe + L",0");
    EXPECT_EQ(RegString(kUninstallKey, L"InstallLocation"), dir);
    EXPECT_EQ(RegString(kUninstallKey, L"UninstallString"), Quoted(dir + L"\\uninstall.exe"));
    EXPECT_EQ(RegString(kUninstallKey, L"QuietUninstallString"),
              Quoted(dir + L"\\uninstall.exe") + L" /S");
    // In KB, the program and its uninstaller.
    const auto size = RegDword(kUninstallKey, L"EstimatedSize");
    ASSERT_TRUE(size.has_value());
    const DWORD programKb = static_cast<DWORD>(ReadBytes(exe).size() / 1024);
    EXPECT_GT(*size, programKb);
    EXPECT_LT(*size, programKb + 1024);
  }

  // What an uninstall removes, whatever it keeps.
  static void ExpectUninstalled() {
    const std::wstring dir = InstallDir();
    EXPECT_FALSE(FileExists(InstalledExe()));
    EXPECT_FALSE(FileExists(dir + L"\\uninstall.exe"));
    EXPECT_FALSE(FileExists(ShortcutPath()));
    EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value());
    EXPECT_FALSE(RegKeyExists(kUninstallKey));
  }
};

TEST_F(Installer, ASilentInstallPlacesTheProgramShortcutEntryAndRunValue) {
  InstallSilently();
  ExpectInstalled();
  EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe()));
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall.exe"}));
  EXPECT_EQ(CountProcessesUnder(InstallDir()), 0) << "a silent install started the program";

  // The program starts from the shortcut's target, and an apply writes its settings
  // file beside it.
  const RunningCopy app(ShortcutTarget(ShortcutPath()));
  ASSERT_TRUE(app.WaitForOverlay()) << "the installed program shows no overlay";
  ASSERT_TRUE(app.ApplyFromTheSettingsDialog());
  ASSERT_TRUE(desktop::WaitUntil([] { return FileExists(InstalledIni()); }, 10s));
  EXPECT_EQ(ReadBytes(InstalledIni()), IniWith("10", "127"));
}

TEST_F(Installer, TheRunValueFollowsTheAutostartSwitch) {
  InstallSilently(L"/AUTOSTART=0");
  ExpectInstalled();
  EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value());
  // Installing again with it on adds the value; off again takes it away.
  InstallSilently(L"/AUTOSTART=1");
  EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe()));
  InstallSilently(L"/AUTOSTART=0");
  EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value());
  ExpectInstalled();
}

TEST_F(Installer, AnUpgradeClosesTheRunningCopyKeepsItsSettingsAndReplacesTheProgram) {
  InstallSilently();
  // An older release stands in the folder, running, with a colour and an opacity saved.
  ASSERT_TRUE(CopyFileW(OlderProgram().c_str(), InstalledExe().c_str(), FALSE));
  ASSERT_NE(ReadBytes(InstalledExe()), ReadBytes(ReleasedProgram()));
  SetRegString(kUninstallKey, L"DisplayVersion", L"0.9.0");
  const std::string settings = IniWith("265", "200");
  WriteBytes(InstalledIni(), settings);
  const RunningCopy old(InstalledExe());
  ASSERT_TRUE(old.WaitForOverlay());
  ASSERT_NE(GlobalFindAtomW(kHotKeyAtom), 0) << "the running copy holds no hotkey";

  InstallSilently();

  // It ended by itself, as at its own exit: status 0 and the hotkey's atom deleted.
  ASSERT_TRUE(old.WaitForExit(5s)) << "the old copy still runs";
  EXPECT_EQ(old.ExitCode(), 0u) << "the old copy was ended by force";
  EXPECT_EQ(GlobalFindAtomW(kHotKeyAtom), 0) << "the hotkey's atom was left behind";
  EXPECT_EQ(ReadBytes(InstalledIni()), settings);
  ExpectInstalled();
}

TEST_F(Installer, UninstallingEndsTheRunningCopyAndKeepsTheSettingsByDefault) {
  InstallSilently();
  const std::string settings = IniWith("265", "200");
  const std::string dump = "MDMP";
  const std::wstring dumpPath = InstallDir() + L"\\ScreenTint-20240102-030405.dmp";
  WriteBytes(InstalledIni(), settings);
  WriteBytes(dumpPath, dump);
  const RunningCopy app(InstalledExe());
  ASSERT_TRUE(app.WaitForOverlay());

  ASSERT_TRUE(Uninstall(L"/S"));

  ASSERT_TRUE(app.WaitForExit(5s)) << "the copy still runs";
  EXPECT_EQ(app.ExitCode(), 0u) << "the copy was ended by force";
  EXPECT_EQ(GlobalFindAtomW(kHotKeyAtom), 0);
  ExpectUninstalled();
  EXPECT_EQ(ReadBytes(InstalledIni()), settings);
  EXPECT_EQ(ReadBytes(dumpPath), dump);
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint-20240102-030405.dmp", L"ScreenTint.ini"}));
}

TEST_F(Installer, UninstallingWithRemoveSettingsLeavesNoFolder) {
  InstallSilently();
  WriteBytes(InstalledIni(), IniWith("265", "200"));
  WriteBytes(InstallDir() + L"\\ScreenTint-20240102-030405.dmp", "MDMP");
  const RunningCopy app(InstalledExe());
  ASSERT_TRUE(app.WaitForOverlay());

  ASSERT_TRUE(Uninstall(L"/S /REMOVESETTINGS"));

  ASSERT_TRUE(app.WaitForExit(5s));
  EXPECT_EQ(app.ExitCode(), 0u);
  ExpectUninstalled();
  EXPECT_FALSE(FileExists(InstallDir())) << "the install folder is still there";
}

// In English, as on every system that is not Chinese: the start-at-sign-in page is
// ticked by default, and the finish page starts the program when left ticked.
TEST_F(Installer, TheWizardAsksAboutStartAtSignInAndRunsTheProgramAtTheEnd) {
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + SetupPath() + L"\"";
  ASSERT_TRUE(CreateProcessW(SetupPath().c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi));
  CloseHandle(pi.hThread);
  const HWND wizard = WaitForWizard(L"ScreenTint Setup", 60s);
  ASSERT_TRUE(wizard) << "no installer window";

  const HWND autostart = AdvanceUntil(wizard, L"&Start ScreenTint when I sign in");
  ASSERT_TRUE(autostart) << "no start-at-sign-in page" << "; the wizard shows " << DescribePage(wizard);
  EXPECT_TRUE(IsTicked(autostart)) << "start at sign-in is not ticked by default";
  Press(autostart);
  EXPECT_FALSE(IsTicked(autostart));
  Press(WizardButton(wizard));

  // Nothing is pressed while it installs: the progress page moves on by itself, and
  // its "Next >" stays enabled while the finish page is being made.
  const HWND run = WaitForControl(wizard, L"&Run ScreenTint", 300s);
  DWORD setupExit = 0;
  GetExitCodeProcess(pi.hProcess, &setupExit);
  ASSERT_TRUE(run) << "no finish page offering to run the program" << "; the wizard shows "
                   << DescribePage(wizard) << "; the setup's exit code is " << setupExit
                   << " (259: still running)";
  EXPECT_TRUE(IsTicked(run));
  Press(WizardButton(wizard));
  EXPECT_TRUE(desktop::WaitUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == 0; }, 30s));
  CloseHandle(pi.hProcess);

  ExpectInstalled();
  EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value()) << "the unticked choice was ignored";
  EXPECT_TRUE(desktop::WaitUntil([] { return CountProcessesUnder(InstallDir()) == 1; }, 30s))
      << "the finish page did not start the program";
}

TEST_F(Installer, TheUninstallWizardRemovesTheSettingsOnlyWhenTicked) {
  InstallSilently();
  WriteBytes(InstalledIni(), IniWith("265", "200"));
  ASSERT_TRUE(RunAndWait(InstallDir() + L"\\uninstall.exe", L"", 60s).has_value());
  const HWND wizard = WaitForWizard(L"ScreenTint Uninstall", 60s);
  ASSERT_TRUE(wizard) << "no uninstaller window";
  const HWND remove = AdvanceUntil(wizard, L"&Also remove my settings");
  ASSERT_TRUE(remove) << "no page offering to remove the settings" << "; the wizard shows " << DescribePage(wizard);
  EXPECT_FALSE(IsTicked(remove)) << "removing the settings is ticked by default";
  Press(remove);
  ASSERT_TRUE(IsTicked(remove));
  Press(WizardButton(wizard));  // Uninstall
  ASSERT_TRUE(desktop::WaitUntil([] { return !RegKeyExists(kUninstallKey); }, 120s));
  const HWND close = WaitForControl(wizard, L"&Close", 30s);
  ASSERT_TRUE(close);
  desktop::WaitUntil([&] { return IsWindowEnabled(close) != FALSE; }, 30s);
  Press(close);
  ExpectUninstalled();
  EXPECT_FALSE(FileExists(InstallDir())) << "the settings were kept though ticked";
}

// The user's local application data redirected to a folder whose name has CJK
// characters and a space, as a user's shell folders may say; set back afterwards.
class UnusualProfile : public Installer {
 protected:
  static constexpr wchar_t kShellFolders[] =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

  void SetUp() override {
    saved_ = RegString(kShellFolders, L"Local AppData");
    wchar_t profile[MAX_PATH];
    ASSERT_NE(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    redirected_ = std::wstring(profile) + L"\\本地 数据\\应用 数据";
    CreateDirectoryW((std::wstring(profile) + L"\\本地 数据").c_str(), nullptr);
    CreateDirectoryW(redirected_.c_str(), nullptr);
    SetRegString(kShellFolders, L"Local AppData", redirected_, REG_EXPAND_SZ);
    Installer::SetUp();
  }
  void TearDown() override {
    Installer::TearDown();
    if (saved_) {
      SetRegString(kShellFolders, L"Local AppData", *saved_, REG_EXPAND_SZ);
    } else {
      DeleteRegValue(kShellFolders, L"Local AppData");
    }
  }

  std::optional<std::wstring> saved_;
  std::wstring redirected_;
};

TEST_F(UnusualProfile, InstallAndUninstallWorkUnderACjkPathWithASpace) {
  ASSERT_TRUE(SamePath(LocalAppData(), redirected_)) << "the redirection took no effect";
  InstallSilently();
  ASSERT_TRUE(SamePath(InstallDir(), redirected_ + L"\\Programs\\ScreenTint"));
  ExpectInstalled();
  EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe()));
  {
    const RunningCopy app(ShortcutTarget(ShortcutPath()));
    ASSERT_TRUE(app.ApplyFromTheSettingsDialog());
    ASSERT_TRUE(desktop::WaitUntil([] { return FileExists(InstalledIni()); }, 10s));
    EXPECT_EQ(ReadBytes(InstalledIni()), IniWith("10", "127"));
    ASSERT_TRUE(Uninstall(L"/S"));
    ASSERT_TRUE(app.WaitForExit(5s));
    EXPECT_EQ(app.ExitCode(), 0u);
  }
  ExpectUninstalled();
  EXPECT_EQ(FolderEntries(InstallDir()), (std::vector<std::wstring>{L"ScreenTint.ini"}));
}

}  // namespace
}  // namespace release
