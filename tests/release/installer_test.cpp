#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <ostream>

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

  // Everything a silent install leaves, read from outside; the program is the one the
  // installer carries, this architecture's unless said otherwise.
  static void ExpectInstalled(const std::wstring& program = ReleasedProgram()) {
    const std::wstring dir = InstallDir();
    const std::wstring exe = InstalledExe();
    ASSERT_TRUE(FileExists(exe)) << "no program in the install folder";
    EXPECT_EQ(ReadFileBytes(exe), ReadFileBytes(program)) << "not the released program";
    EXPECT_TRUE(FileExists(dir + L"\\uninstall.exe"));
    EXPECT_TRUE(FileExists(dir + L"\\uninstall-wizard.exe"));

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
    const DWORD programKb = static_cast<DWORD>(ReadFileBytes(exe).size() / 1024);
    EXPECT_GT(*size, programKb);
    EXPECT_LT(*size, programKb + 1024);
  }

  // Nothing that an installation registers, wherever the files went.
  static void ExpectNothingRegistered() {
    EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value()) << "a Run value was written";
    EXPECT_FALSE(RegKeyExists(kUninstallKey)) << "an uninstall entry was written";
    EXPECT_FALSE(FileExists(ShortcutPath())) << "a shortcut was written";
    EXPECT_FALSE(FileExists(InstalledExe())) << "the program went to the default folder";
  }

  // Nothing of ScreenTint's is left in the temporary folder. The front's last copy is
  // deleted by the system once its process has ended, which is a moment after the front
  // has returned: a few seconds are allowed for that.
  static void ExpectNothingLeftInTemp() {
    std::vector<std::wstring> left;
    desktop::WaitUntil([&] { return (left = LeftInTemp()).empty(); }, desktop::ForEmulation(10s));
    EXPECT_EQ(left, std::vector<std::wstring>{}) << "left in " << desktop::Printable(TempFolder());
  }

  // What an uninstall removes, whatever it keeps.
  static void ExpectUninstalled() {
    const std::wstring dir = InstallDir();
    EXPECT_FALSE(FileExists(InstalledExe()));
    EXPECT_FALSE(FileExists(dir + L"\\uninstall.exe"));
    EXPECT_FALSE(FileExists(dir + L"\\uninstall-wizard.exe"));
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
            (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
  EXPECT_EQ(desktop::ProcessesRunningFrom(InstallDir()).size(), 0u)
      << "a silent install started the program";

  // The program starts from the shortcut's target, and an apply writes its settings
  // file beside it.
  const RunningCopy app(ShortcutTarget(ShortcutPath()));
  ASSERT_TRUE(app.WaitForOverlay()) << "the installed program shows no overlay";
  ASSERT_TRUE(app.ApplyFromTheSettingsDialog());
  ASSERT_TRUE(desktop::WaitUntil([] { return FileExists(InstalledIni()); }, 10s));
  EXPECT_EQ(ReadFileBytes(InstalledIni()), IniWith("10", "127"));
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
  ASSERT_NE(ReadFileBytes(InstalledExe()), ReadFileBytes(ReleasedProgram()));
  SetRegString(kUninstallKey, L"DisplayVersion", L"0.9.0");
  const std::string settings = IniWith("265", "200");
  WriteFileBytes(InstalledIni(), settings);
  const RunningCopy old(InstalledExe());
  ASSERT_TRUE(old.WaitForOverlay());
  ASSERT_NE(GlobalFindAtomW(kHotKeyAtom), 0) << "the running copy holds no hotkey";

  InstallSilently();

  // It ended by itself, as at its own exit: status 0 and the hotkey's atom deleted.
  ASSERT_TRUE(old.WaitForExit(5s)) << "the old copy still runs";
  EXPECT_EQ(old.ExitCode(), 0u) << "the old copy was ended by force";
  EXPECT_EQ(GlobalFindAtomW(kHotKeyAtom), 0) << "the hotkey's atom was left behind";
  EXPECT_EQ(ReadFileBytes(InstalledIni()), settings);
  ExpectInstalled();
}

TEST_F(Installer, UninstallingEndsTheRunningCopyAndKeepsTheSettingsByDefault) {
  InstallSilently();
  const std::string settings = IniWith("265", "200");
  const std::string dump = "MDMP";
  const std::wstring dumpPath = InstallDir() + L"\\ScreenTint-20240102-030405.dmp";
  WriteFileBytes(InstalledIni(), settings);
  WriteFileBytes(dumpPath, dump);
  const RunningCopy app(InstalledExe());
  ASSERT_TRUE(app.WaitForOverlay());

  ASSERT_TRUE(Uninstall(L"/S"));

  ASSERT_TRUE(app.WaitForExit(5s)) << "the copy still runs";
  EXPECT_EQ(app.ExitCode(), 0u) << "the copy was ended by force";
  EXPECT_EQ(GlobalFindAtomW(kHotKeyAtom), 0);
  ExpectUninstalled();
  EXPECT_EQ(ReadFileBytes(InstalledIni()), settings);
  EXPECT_EQ(ReadFileBytes(dumpPath), dump);
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint-20240102-030405.dmp", L"ScreenTint.ini"}));
}

TEST_F(Installer, UninstallingWithRemoveSettingsLeavesNoFolder) {
  InstallSilently();
  WriteFileBytes(InstalledIni(), IniWith("265", "200"));
  WriteFileBytes(InstallDir() + L"\\ScreenTint-20240102-030405.dmp", "MDMP");
  // What an earlier version left when it was ended mid-save.
  WriteFileBytes(InstallDir() + L"\\ScreenTint.ini.saving", IniWith("265", "90"));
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
  const Process setup(SetupPath());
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
  ASSERT_TRUE(run) << "no finish page offering to run the program" << "; the wizard shows "
                   << DescribePage(wizard) << "; the setup's exit code is " << setup.ExitCode()
                   << " (259: still running)";
  EXPECT_TRUE(IsTicked(run));
  Press(WizardButton(wizard));
  EXPECT_TRUE(setup.Wait(30s).has_value());

  ExpectInstalled();
  EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value()) << "the unticked choice was ignored";
  EXPECT_TRUE(desktop::WaitUntil(
      [] { return desktop::ProcessesRunningFrom(InstallDir()).size() == 1; }, 30s))
      << "the finish page did not start the program";
}

// What the installer's own pages say, in each language it speaks: it takes the user's
// interface language, and English where it has no words for that one.
struct PageWords {
  const char* language;
  LANGID id;
  const wchar_t* caption;
  const wchar_t* next;
  const wchar_t* autostart;
  const wchar_t* run;
  const wchar_t* welcomeTitle;
  std::vector<std::wstring> welcome;  // phrases of its text; the install folder too
  const wchar_t* finishTitle;
  std::vector<std::wstring> finish;
  // The Modern UI's generic words, which neither page may say.
  std::vector<std::wstring> generic;
};

const PageWords kPageWords[] = {
    {"English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"ScreenTint Setup", L"&Next >",
     L"&Start ScreenTint when I sign in", L"&Run ScreenTint",
     L"ScreenTint dims and tints your screen",
     {L"mouse clicks pass through it", L"installed for you alone, without administrator rights",
      L"Setup closes it before replacing it"},
     L"ScreenTint is installed",
     {L"notification area", L"Ctrl+Alt+R: settings", L"Ctrl+Alt+PageUp: darker",
      L"Ctrl+Alt+PageDown: lighter", L"Ctrl+Alt+T: hide or show the tint"},
     {L"close all other applications", L"reboot", L"has been installed on your computer"}},
    {"Simplified Chinese", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"ScreenTint 安装",
     L"下一步(&N) >", L"登录时启动 ScreenTint(&S)", L"运行 ScreenTint(&R)",
     L"ScreenTint：调暗屏幕，调节色彩",
     {L"鼠标点击会穿过它", L"只为您自己安装，无需管理员权限", L"安装程序会先将其关闭再替换"},
     L"ScreenTint 已安装",
     {L"通知区域", L"Ctrl+Alt+R：打开设置", L"Ctrl+Alt+PageUp：调暗", L"Ctrl+Alt+PageDown：调亮",
      L"Ctrl+Alt+T：隐藏或显示色彩层"},
     {L"关闭其他所有应用程序", L"重新启动计算机", L"已经成功安装到本机"}},
};

const PageWords& WordsOfThisSystem() {
  for (const PageWords& words : kPageWords) {
    if (words.id == GetUserDefaultUILanguage()) return words;
  }
  return kPageWords[0];
}

// The welcome page and the finish page say what ScreenTint is and how to reach it, in the
// language the wizard runs in, beside the image drawn from its icon. The ctest entry that
// sets a language names it in ST_UI_LANGUAGE, so that a setting Wine ignored cannot pass
// as the English run.
TEST_F(Installer, TheWelcomeAndFinishPagesSpeakOfScreenTintBesideItsIcon) {
  wchar_t wanted[16] = {};
  if (GetEnvironmentVariableW(L"ST_UI_LANGUAGE", wanted, 16) > 0) {
    ASSERT_EQ(GetUserDefaultUILanguage(), std::wcstoul(wanted, nullptr, 16))
        << "the user's interface language is not the one this run asks for";
  }
  const PageWords& words = WordsOfThisSystem();
  SCOPED_TRACE(words.language);
  const auto made = ReadBitmap(SideImage());
  ASSERT_TRUE(made.has_value()) << "no 24-bit side image at " << desktop::Printable(SideImage());

  const Process setup(SetupPath());
  const HWND wizard = WaitForWizard(words.caption, 60s);
  ASSERT_TRUE(wizard) << "no installer window";
  const auto expectPage = [&](const char* page, const wchar_t* title,
                              const std::vector<std::wstring>& phrases) {
    EXPECT_TRUE(ControlWithText(wizard, title))
        << page << ": not its title; the wizard shows " << DescribePage(wizard);
    for (const std::wstring& phrase : phrases) {
      EXPECT_TRUE(ControlContaining(wizard, phrase))
          << page << ": no \"" << desktop::Printable(phrase) << "\"; the wizard shows "
          << DescribePage(wizard);
    }
    for (const std::wstring& phrase : words.generic) {
      EXPECT_FALSE(ControlContaining(wizard, phrase))
          << page << " says the generic \"" << desktop::Printable(phrase) << "\"";
    }
    const HWND image = PageImage(wizard);
    ASSERT_TRUE(image) << page << ": no image";
    SetForegroundWindow(wizard);
    // Read again until the page has been painted.
    std::string difference;
    desktop::WaitUntil([&] { return (difference = ShownImageDifference(image, *made)).empty(); }, 10s);
    EXPECT_EQ(difference, "") << page << ": the image is not the side image made from the icon";
  };

  ASSERT_TRUE(WaitForControl(wizard, words.welcomeTitle, 60s))
      << "no welcome page of its own; the wizard shows " << DescribePage(wizard);
  std::vector<std::wstring> welcome = words.welcome;
  welcome.push_back(InstallDir());
  expectPage("the welcome page", words.welcomeTitle, welcome);

  ASSERT_TRUE(AdvanceUntil(wizard, words.autostart, words.next))
      << "no start-at-sign-in page; the wizard shows " << DescribePage(wizard);
  Press(WizardButton(wizard));  // Install
  const HWND run = WaitForControl(wizard, words.run, 300s);
  ASSERT_TRUE(run) << "no finish page; the wizard shows " << DescribePage(wizard);
  expectPage("the finish page", words.finishTitle, words.finish);

  Press(run);
  ASSERT_FALSE(IsTicked(run));
  Press(WizardButton(wizard));  // Finish
  const auto code = setup.Wait(30s);
  ASSERT_TRUE(code.has_value()) << "the wizard did not end; it shows " << DescribePage(wizard);
  EXPECT_EQ(*code, 0u);
  ExpectInstalled();
}

TEST_F(Installer, TheUninstallWizardRemovesTheSettingsOnlyWhenTicked) {
  InstallSilently();
  WriteFileBytes(InstalledIni(), IniWith("265", "200"));
  const Process uninstaller(InstallDir() + L"\\uninstall.exe");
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
  EXPECT_TRUE(uninstaller.Running()) << "uninstall.exe ended before its wizard did";
  Press(close);
  const auto code = uninstaller.Wait(desktop::ForEmulation(30s));
  ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end with its wizard";
  EXPECT_EQ(*code, 0u);
  ExpectUninstalled();
  EXPECT_FALSE(FileExists(InstallDir())) << "the settings were kept though ticked";
  ExpectNothingLeftInTemp();
}

// Cancelled, the wizard leaves the installation whole, and uninstall.exe says so.
TEST_F(Installer, ACancelledUninstallKeepsTheInstallationAndEndsWithStatusOne) {
  InstallSilently();
  const Process uninstaller(InstallDir() + L"\\uninstall.exe");
  const HWND wizard = WaitForWizard(L"ScreenTint Uninstall", 60s);
  ASSERT_TRUE(wizard) << "no uninstaller window";
  const HWND cancel = WaitForControl(wizard, L"Cancel", 30s);
  ASSERT_TRUE(cancel) << "the wizard shows " << DescribePage(wizard);
  Press(cancel);
  const auto code = uninstaller.Wait(desktop::ForEmulation(60s));
  ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end with its wizard";
  EXPECT_EQ(*code, 1u);
  ExpectInstalled();
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
  ExpectNothingLeftInTemp();
}

// A script that uninstalls and installs again at once gets a working installation:
// uninstall.exe returns when everything is gone, and leaves no copy of the wizard.
TEST_F(Installer, ASilentUninstallFollowedAtOnceByASilentInstallGivesAProgramThatStarts) {
  InstallSilently();
  const std::vector<std::wstring> leftBefore = WizardCopiesLeft();
  {
    const RunningCopy app(InstalledExe());
    ASSERT_TRUE(app.WaitForOverlay());
    const auto code = RunAndWait(InstallDir() + L"\\uninstall.exe", L"/S /REMOVESETTINGS", 120s);
    ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end";
    EXPECT_EQ(*code, 0u);
    // Read at once: nothing may still be on its way out.
    EXPECT_FALSE(app.Running()) << "the running copy outlived the uninstall";
    ExpectUninstalled();
    EXPECT_FALSE(FileExists(InstallDir())) << "the install folder is still there";
  }
  EXPECT_EQ(WizardCopiesLeft(), leftBefore) << "a copy of the wizard was left";

  InstallSilently();
  ExpectInstalled();
  const RunningCopy app(InstalledExe());
  EXPECT_TRUE(app.WaitForOverlay()) << "the installed program shows no overlay";
}

// A silent uninstall leaves nothing in the temporary folder, without administrator
// rights, and sweeps what an earlier one left there; the install folder goes as a whole.
TEST_F(Installer, ASilentUninstallLeavesNothingInTheTemporaryFolder) {
  InstallSilently();
  // An earlier run's front, as uninstalls before this one left theirs.
  const std::wstring earlier = TempFolder() + L"\\ScreenTint-uninstall\\1234-5678";
  ASSERT_TRUE(CreateDirectoryW((TempFolder() + L"\\ScreenTint-uninstall").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(earlier.c_str(), nullptr));
  ASSERT_TRUE(
      CopyFileW(ReleasedUninstaller().c_str(), (earlier + L"\\uninstall.exe").c_str(), TRUE));

  const auto code = RunAndWait(InstallDir() + L"\\uninstall.exe", L"/S /REMOVESETTINGS", 120s);

  ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end";
  EXPECT_EQ(*code, 0u);
  // Read at once: the front returns only once the folder is gone.
  ExpectUninstalled();
  EXPECT_FALSE(FileExists(InstallDir())) << "the install folder is still there";
  ExpectNothingLeftInTemp();
}

// An older version over a newer one: refused unless /ALLOWDOWNGRADE says otherwise,
// with versions compared as numbers, part by part.
constexpr DWORD kNewerInstalled = 3;

struct VersionCase {
  const char* name;
  const wchar_t* installed;  // the entry's DisplayVersion before this installer runs
  const wchar_t* switches;
  bool replaced;
};

void PrintTo(const VersionCase& row, std::ostream* out) { *out << row.name; }

class InstalledVersion : public Installer, public testing::WithParamInterface<VersionCase> {};

TEST_P(InstalledVersion, DecidesWhetherThisVersionReplacesIt) {
  // Another build stands in for the installed version, so a replaced program shows.
  InstallSilently(L"/AUTOSTART=0");
  ASSERT_TRUE(CopyFileW(OlderProgram().c_str(), InstalledExe().c_str(), FALSE));
  SetRegString(kUninstallKey, L"DisplayVersion", GetParam().installed);
  const std::string installedBytes = ReadFileBytes(InstalledExe());

  const auto code = Install(std::wstring(L"/S /AUTOSTART=1 ") + GetParam().switches);

  ASSERT_TRUE(code.has_value()) << "the installer did not finish";
  if (GetParam().replaced) {
    EXPECT_EQ(*code, 0u);
    ExpectInstalled();
    EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe()));
  } else {
    EXPECT_EQ(*code, kNewerInstalled);
    EXPECT_EQ(ReadFileBytes(InstalledExe()), installedBytes) << "the newer program was replaced";
    EXPECT_EQ(RegString(kUninstallKey, L"DisplayVersion"), GetParam().installed);
    EXPECT_FALSE(RegString(kRunKey, L"ScreenTint").has_value()) << "the Run value was written";
  }
}

// This installer is 1.0.0.
INSTANTIATE_TEST_SUITE_P(
    Installer, InstalledVersion,
    testing::Values(VersionCase{"NewerMinorTwoDigits", L"1.10.0", L"", false},
                    VersionCase{"NewerMajor", L"99.0.0", L"", false},
                    VersionCase{"NewerPatch", L"1.0.1", L"", false},
                    VersionCase{"NewerWithALeadingZero", L"1.08.0", L"", false},
                    VersionCase{"Same", L"1.0.0", L"", true},
                    VersionCase{"SameWithoutPatch", L"1.0", L"", true},
                    VersionCase{"Older", L"0.9.0", L"", true},
                    VersionCase{"OlderWithLargerParts", L"0.99.99", L"", true},
                    VersionCase{"NewerButAllowed", L"1.10.0", L"/ALLOWDOWNGRADE", true}),
    [](const auto& row) { return std::string(row.param.name); });

// The wizard says which version is installed before any page, and changes nothing.
TEST_F(Installer, TheWizardRefusesToReplaceANewerVersion) {
  InstallSilently(L"/AUTOSTART=0");
  SetRegString(kUninstallKey, L"DisplayVersion", L"99.0.0");
  const Process setup(SetupPath());
  const HWND box = WaitForMessageBox(setup.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "no message";
  EXPECT_EQ(MessageText(box), L"ScreenTint 99.0.0 is installed, which is newer than this "
                              L"version, " + Version() + L". To install " + Version() +
                                  L", uninstall ScreenTint first.")
      << desktop::Printable(MessageText(box));
  Press(ControlWithText(box, L"OK"));
  const auto code = setup.Wait(desktop::ForEmulation(60s));
  ASSERT_TRUE(code.has_value()) << "the installer did not end";
  EXPECT_EQ(*code, kNewerInstalled);
  EXPECT_EQ(RegString(kUninstallKey, L"DisplayVersion"), L"99.0.0");
}

// Another installer or uninstaller kept the installation for longer than a run waits.
constexpr DWORD kSetupRunning = 4;

// The setup mutex held by this test, as a running installer holds it.
class HeldSetupMutex {
 public:
  HeldSetupMutex()
      : mutex_(CreateMutexW(nullptr, TRUE, kSetupMutex)),
        existed_(GetLastError() == ERROR_ALREADY_EXISTS) {}
  ~HeldSetupMutex() { Release(); }
  HeldSetupMutex(const HeldSetupMutex&) = delete;
  HeldSetupMutex& operator=(const HeldSetupMutex&) = delete;
  // Only a mutex this test made is surely its own: another's would not be held.
  bool Held() const { return mutex_ != nullptr && !existed_; }
  void Release() {
    if (mutex_) {
      ReleaseMutex(mutex_);
      CloseHandle(mutex_);
      mutex_ = nullptr;
    }
  }

 private:
  HANDLE mutex_;
  bool existed_;
};

// The uninstall entries whose key names ScreenTint, where 64-bit programs write them and
// where the system would redirect a 32-bit program's, were the key redirected.
int UninstallEntries() {
  int n = 0;
  for (const wchar_t* path : {L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                              L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
      continue;
    }
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      DWORD size = static_cast<DWORD>(std::size(name));
      if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        break;
      }
      if (std::wstring(name).find(L"ScreenTint") != std::wstring::npos) ++n;
    }
    RegCloseKey(key);
  }
  return n;
}

TEST_F(Installer, TwoSilentInstallsStartedAtOnceLeaveOneInstallation) {
  const Process first(SetupPath(), L"/S");
  const Process second(SetupPath(), L"/S");
  const auto firstCode = first.Wait(desktop::ForEmulation(300s));
  const auto secondCode = second.Wait(desktop::ForEmulation(300s));
  ASSERT_TRUE(firstCode.has_value() && secondCode.has_value()) << "an installer did not finish";
  EXPECT_EQ(*firstCode, 0u);
  EXPECT_EQ(*secondCode, 0u);
  ExpectInstalled();
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
  const std::wstring programs = ShortcutPath().substr(0, ShortcutPath().find_last_of(L'\\'));
  EXPECT_EQ(desktop::FilesIn(programs, L"ScreenTint*").size(), 1u);
  EXPECT_EQ(UninstallEntries(), 1);
  const RunningCopy app(InstalledExe());
  EXPECT_TRUE(app.WaitForOverlay()) << "the installed program shows no overlay";
}

// While another run holds the setup mutex, a silent install and a silent uninstall
// write nothing; each goes ahead once it is released.
TEST_F(Installer, SilentRunsWaitWhileAnotherInstallerRuns) {
  // Started while the mutex is held, the run leaves the installation as it was; once
  // the mutex is released, it goes ahead and succeeds.
  const auto waitsForTheOther = [](const char* what, const std::wstring& exe, bool installed) {
    HeldSetupMutex held;
    ASSERT_TRUE(held.Held());
    const Process run(exe, L"/S");
    // Time enough for a run that did not wait to have finished, emulated too.
    desktop::Pump(desktop::ForEmulation(3s));
    EXPECT_TRUE(run.Running()) << what << " did not wait";
    EXPECT_EQ(FileExists(InstalledExe()), installed) << what << " changed files while another ran";
    EXPECT_EQ(RegKeyExists(kUninstallKey), installed) << what << " changed the entry while another ran";
    held.Release();
    const auto code = run.Wait(desktop::ForEmulation(300s));
    ASSERT_TRUE(code.has_value()) << what << " did not go ahead";
    EXPECT_EQ(*code, 0u);
  };
  waitsForTheOther("the installer", SetupPath(), false);
  ExpectInstalled();
  waitsForTheOther("the uninstaller", InstallDir() + L"\\uninstall.exe", true);
  ExpectUninstalled();
}

// The wizard says another run is busy, asks again on Retry, and ends on Cancel.
TEST_F(Installer, TheWizardAsksToRetryWhileAnotherInstallerRuns) {
  HeldSetupMutex held;
  ASSERT_TRUE(held.Held());
  const Process setup(SetupPath());
  const std::wstring busy =
      L"Another ScreenTint installer or uninstaller is running. Wait until it has finished, "
      L"then choose Retry.";
  HWND box = WaitForMessageBox(setup.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "no message";
  EXPECT_EQ(MessageText(box), busy) << desktop::Printable(MessageText(box));
  Press(ControlWithText(box, L"&Retry"));
  ASSERT_TRUE(desktop::WaitUntil([&] { return !IsWindow(box); }, 10s));
  box = WaitForMessageBox(setup.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "Retry went ahead while another installer ran";
  EXPECT_EQ(MessageText(box), busy);
  Press(ControlWithText(box, L"Cancel"));
  const auto code = setup.Wait(desktop::ForEmulation(60s));
  ASSERT_TRUE(code.has_value()) << "the installer did not end";
  EXPECT_EQ(*code, kSetupRunning);
  EXPECT_FALSE(RegKeyExists(kUninstallKey));
  EXPECT_FALSE(FileExists(InstalledExe()));
}

#ifdef ST_OTHER_SETUP
// The 32-bit and the 64-bit installer, one over the other and back: one program, the last
// one installed, with one entry, one shortcut and one Run value, all pointing at it. The
// running copy of the other build is closed as its own exit does. Only the 32-bit tier
// has this test, as only where 32-bit programs run can both installers be started.
TEST_F(Installer, The32And64BitInstallersReplaceEachOther) {
  const std::wstring otherSetup = BuildPath(ST_OTHER_SETUP);
  const std::wstring otherProgram = BuildPath(ST_OTHER_RELEASED_PROGRAM);
  ASSERT_NE(ReadFileBytes(otherProgram), ReadFileBytes(ReleasedProgram()));
  const std::wstring programs = ShortcutPath().substr(0, ShortcutPath().find_last_of(L'\\'));

  struct Step {
    const std::wstring& setup;
    const std::wstring& program;
  };
  const Step steps[] = {{otherSetup, otherProgram},
                        {SetupPath(), ReleasedProgram()},
                        {otherSetup, otherProgram}};
  bool first = true;
  for (const Step& step : steps) {
    std::optional<RunningCopy> previous;
    if (!first) {
      previous.emplace(InstalledExe());
      ASSERT_TRUE(previous->WaitForOverlay()) << "the installed program shows no overlay";
    }
    const auto code = RunAndWait(step.setup, L"/S", 300s);
    ASSERT_TRUE(code.has_value()) << "the installer did not finish";
    ASSERT_EQ(*code, 0u) << desktop::Printable(step.setup);
    if (previous) {
      ASSERT_TRUE(previous->WaitForExit(5s)) << "the other build's copy still runs";
      EXPECT_EQ(previous->ExitCode(), 0u) << "the other build's copy was ended by force";
    }
    ExpectInstalled(step.program);
    EXPECT_EQ(FolderEntries(InstallDir()),
              (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
    EXPECT_EQ(UninstallEntries(), 1);
    EXPECT_EQ(desktop::FilesIn(programs, L"ScreenTint*").size(), 1u);
    EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe()));
    first = false;
  }
}
#endif

// An installation that cannot be written ends with this status and leaves nothing.
constexpr DWORD kNotWritten = 2;

// Folders a test points the installer at; the wrapper of its ctest entry names one that
// nothing can write to.
std::wstring UnwritableFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"ST_UNWRITABLE_FOLDER", path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? path : L"";
}

constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// What stands in the installation's way.
enum class Obstacle {
  UnwritableFolder,        // /D= names a folder that cannot be written
  BelowUnwritableFolder,   // /D= names a folder to be made in one
  FileInTheWay,            // /D= runs through a plain file
  FolderWhereTheProgramGoes,
  FolderWhereTheUninstallerGoes,
  UnwritableStartMenu,     // the files go in, the shortcut cannot
};

struct BlockedCase {
  const char* name;
  Obstacle obstacle;
};

void PrintTo(const BlockedCase& row, std::ostream* out) { *out << row.name; }

// Restores the Start menu's folder, which some of these tests redirect.
class Unwritable : public Installer {
 protected:
  void SetUp() override {
    savedPrograms_ = RegString(kShellFolders, L"Programs");
    Installer::SetUp();
  }
  void TearDown() override {
    if (savedPrograms_) {
      SetRegString(kShellFolders, L"Programs", *savedPrograms_, REG_EXPAND_SZ);
    } else {
      DeleteRegValue(kShellFolders, L"Programs");
    }
    Installer::TearDown();
  }

  std::optional<std::wstring> savedPrograms_;
};

class UnwritableTarget : public Unwritable, public testing::WithParamInterface<BlockedCase> {};

TEST_P(UnwritableTarget, EndsTheInstallWithAFailureAndLeavesNothingRegistered) {
  const std::wstring unwritable = UnwritableFolder();
  ASSERT_FALSE(unwritable.empty()) << "ST_UNWRITABLE_FOLDER is not set: run this through "
                                      "tests/release/unwritable-folder.sh";
  const desktop::TempFolder scratch(L"st-blocked");
  const std::wstring shortcutBefore = ShortcutPath();
  std::wstring target = scratch.Path();
  std::vector<std::wstring> leftInTarget;
  switch (GetParam().obstacle) {
    case Obstacle::UnwritableFolder:
      target = unwritable;
      break;
    case Obstacle::BelowUnwritableFolder:
      target = unwritable + L"\\ScreenTint";
      break;
    case Obstacle::FileInTheWay:
      WriteFileBytes(scratch / L"ScreenTint", "a file");
      target = scratch / L"ScreenTint\\Programs";
      break;
    case Obstacle::FolderWhereTheProgramGoes:
      ASSERT_TRUE(CreateDirectoryW((scratch / L"ScreenTint.exe").c_str(), nullptr));
      leftInTarget = {L"ScreenTint.exe"};
      break;
    case Obstacle::FolderWhereTheUninstallerGoes:
      ASSERT_TRUE(CreateDirectoryW((scratch / L"uninstall.exe").c_str(), nullptr));
      leftInTarget = {L"uninstall.exe"};
      break;
    case Obstacle::UnwritableStartMenu:
      // Into folders that this run makes, so that it must take them away again.
      SetRegString(kShellFolders, L"Programs", unwritable, REG_EXPAND_SZ);
      ASSERT_TRUE(SamePath(ShortcutPath(), unwritable + L"\\ScreenTint.lnk"))
          << "the redirection took no effect";
      target = scratch / L"Tools\\ScreenTint";
      break;
  }

  const auto code = Install(L"/S /AUTOSTART=1 /D=" + target);

  ASSERT_TRUE(code.has_value()) << "the installer did not finish";
  EXPECT_EQ(*code, kNotWritten);
  ExpectNothingRegistered();
  EXPECT_FALSE(FileExists(shortcutBefore)) << "a shortcut was written";
  EXPECT_EQ(FolderEntries(target), leftInTarget) << "what this run wrote stayed behind";
  if (GetParam().obstacle == Obstacle::FileInTheWay) {
    EXPECT_EQ(ReadFileBytes(scratch / L"ScreenTint"), "a file");
  }
  if (GetParam().obstacle == Obstacle::UnwritableStartMenu) {
    EXPECT_EQ(FolderEntries(scratch.Path()), std::vector<std::wstring>{})
        << "the folders this run made stayed behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Installer, UnwritableTarget,
    testing::Values(BlockedCase{"UnwritableFolder", Obstacle::UnwritableFolder},
                    BlockedCase{"BelowAnUnwritableFolder", Obstacle::BelowUnwritableFolder},
                    BlockedCase{"AFileInTheWay", Obstacle::FileInTheWay},
                    BlockedCase{"AFolderWhereTheProgramGoes", Obstacle::FolderWhereTheProgramGoes},
                    BlockedCase{"AFolderWhereTheUninstallerGoes",
                                Obstacle::FolderWhereTheUninstallerGoes},
                    BlockedCase{"AnUnwritableStartMenu", Obstacle::UnwritableStartMenu}),
    [](const auto& row) { return std::string(row.param.name); });

// A failure after an earlier installation keeps that installation as it was: its files,
// its settings and its entry, which still says the earlier version.
TEST_F(Unwritable, AFailedUpgradeKeepsThePreviousInstallation) {
  const std::wstring unwritable = UnwritableFolder();
  ASSERT_FALSE(unwritable.empty()) << "ST_UNWRITABLE_FOLDER is not set";
  InstallSilently();
  SetRegString(kUninstallKey, L"DisplayVersion", L"0.9.0");
  const std::string settings = IniWith("265", "200");
  WriteFileBytes(InstalledIni(), settings);
  const std::wstring shortcut = ShortcutPath();
  SetRegString(kShellFolders, L"Programs", unwritable, REG_EXPAND_SZ);

  const auto code = Install(L"/S /AUTOSTART=0");

  ASSERT_TRUE(code.has_value()) << "the installer did not finish";
  EXPECT_EQ(*code, kNotWritten);
  EXPECT_EQ(FolderEntries(InstallDir()),
            (std::vector<std::wstring>{L"ScreenTint.exe", L"ScreenTint.ini", L"uninstall-wizard.exe",
                                          L"uninstall.exe"}));
  EXPECT_EQ(ReadFileBytes(InstalledIni()), settings);
  EXPECT_EQ(RegString(kUninstallKey, L"DisplayVersion"), L"0.9.0");
  EXPECT_EQ(RegString(kRunKey, L"ScreenTint"), Quoted(InstalledExe())) << "the Run value changed";
  EXPECT_TRUE(SamePath(ShortcutTarget(shortcut), InstalledExe()));
}

// The wizard says which folder it cannot write to, and ends as the silent run does.
TEST_F(Unwritable, TheWizardNamesTheFolderItCannotWriteTo) {
  const std::wstring unwritable = UnwritableFolder();
  ASSERT_FALSE(unwritable.empty()) << "ST_UNWRITABLE_FOLDER is not set";
  const Process setup(SetupPath(), L"/D=" + unwritable);
  const HWND wizard = WaitForWizard(L"ScreenTint Setup", 60s);
  ASSERT_TRUE(wizard) << "no installer window";
  ASSERT_TRUE(AdvanceUntil(wizard, L"&Start ScreenTint when I sign in"))
      << "no start-at-sign-in page; the wizard shows " << DescribePage(wizard);
  Press(WizardButton(wizard));  // Install

  const HWND box = WaitForMessageBox(setup.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "no message; the wizard shows " << DescribePage(wizard);
  EXPECT_EQ(MessageText(box), L"ScreenTint cannot be installed in " + unwritable +
                                  L": the folder cannot be written to. Choose a folder you "
                                  L"can write to.")
      << desktop::Printable(MessageText(box));
  Press(ControlWithText(box, L"OK"));
  const HWND cancel = WaitForControl(wizard, L"Cancel", 30s);
  ASSERT_TRUE(cancel) << "the wizard shows " << DescribePage(wizard);
  desktop::WaitUntil([&] { return IsWindowEnabled(cancel) != FALSE; }, 30s);
  Press(cancel);
  const auto code = setup.Wait(desktop::ForEmulation(60s));
  ASSERT_TRUE(code.has_value()) << "the wizard did not end; it shows " << DescribePage(wizard);
  EXPECT_EQ(*code, kNotWritten);
  ExpectNothingRegistered();
}

// A /D= folder written with trailing backslashes, or a blank after them, is that folder.
struct FolderEnding {
  const char* name;
  const wchar_t* ending;
};

void PrintTo(const FolderEnding& row, std::ostream* out) { *out << row.name; }

class FolderSpelling : public Installer, public testing::WithParamInterface<FolderEnding> {};

TEST_P(FolderSpelling, InstallsIntoTheFolderNamed) {
  const desktop::TempFolder scratch(L"st-spelling");
  const std::wstring folder = scratch / L"Tools\\ScreenTint";

  const auto code = Install(L"/S /AUTOSTART=0 /D=" + folder + GetParam().ending);

  ASSERT_TRUE(code.has_value()) << "the installer did not finish";
  ASSERT_EQ(*code, 0u);
  EXPECT_EQ(
      FolderEntries(folder),
      (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
  EXPECT_EQ(ReadFileBytes(folder + L"\\ScreenTint.exe"), ReadFileBytes(ReleasedProgram()));
  EXPECT_FALSE(FileExists(InstalledExe())) << "the program went to the default folder";
  EXPECT_EQ(RegString(kUninstallKey, L"InstallLocation"), folder);
  EXPECT_EQ(RegString(kUninstallKey, L"UninstallString"), Quoted(folder + L"\\uninstall.exe"));
  EXPECT_TRUE(SamePath(ShortcutTarget(ShortcutPath()), folder + L"\\ScreenTint.exe"));
  const auto uninstalled = RunAndWait(folder + L"\\uninstall.exe", L"/S /REMOVESETTINGS", 120s);
  ASSERT_TRUE(uninstalled.has_value());
  EXPECT_EQ(*uninstalled, 0u);
  std::wstring left;
  for (const std::wstring& name : FolderEntries(folder)) left += L" " + name;
  EXPECT_FALSE(FileExists(folder))
      << "the entry's uninstall.exe left the folder, with:" << desktop::Printable(left);
}

INSTANTIATE_TEST_SUITE_P(Installer, FolderSpelling,
                         testing::Values(FolderEnding{"OneBackslash", L"\\"},
                                         FolderEnding{"TwoBackslashes", L"\\\\"},
                                         FolderEnding{"ABackslashAndABlank", L"\\ "}),
                         [](const auto& row) { return std::string(row.param.name); });

// The longest folder the installer takes: every path in it, a crash report's the
// longest, stays below MAX_PATH.
constexpr std::size_t kLongestFolder = 228;

// A folder below this one whose path is exactly this long, in parts of at most 100
// characters.
std::wstring FolderOfLength(const std::wstring& below, std::size_t length) {
  std::wstring folder = below;
  while (folder.size() < length) {
    std::size_t part = std::min<std::size_t>(length - folder.size() - 1, 100);
    // A part of one character more would leave room for a backslash alone.
    if (length - folder.size() - 1 - part == 1) --part;
    folder += L"\\" + std::wstring(part, L'x');
  }
  return folder;
}

struct LengthCase {
  const char* name;
  std::size_t length;
  bool installed;
};

void PrintTo(const LengthCase& row, std::ostream* out) { *out << row.name; }

class FolderLength : public Installer, public testing::WithParamInterface<LengthCase> {};

TEST_P(FolderLength, DecidesWhetherTheFolderIsTaken) {
  const desktop::TempFolder scratch(L"st-length");
  const std::wstring folder = FolderOfLength(scratch.Path(), GetParam().length);
  ASSERT_EQ(folder.size(), GetParam().length);

  const auto code = Install(L"/S /D=" + folder);

  ASSERT_TRUE(code.has_value()) << "the installer did not finish";
  if (!GetParam().installed) {
    EXPECT_EQ(*code, kNotWritten);
    ExpectNothingRegistered();
    EXPECT_EQ(FolderEntries(scratch.Path()), std::vector<std::wstring>{}) << "a folder was made";
    return;
  }
  // Everything in it works: the program starts and saves beside itself, and the entry's
  // uninstall.exe starts its wizard and takes the folder away.
  ASSERT_EQ(*code, 0u);
  EXPECT_EQ(RegString(kUninstallKey, L"InstallLocation"), folder);
  {
    const RunningCopy app(folder + L"\\ScreenTint.exe");
    ASSERT_TRUE(app.ApplyFromTheSettingsDialog()) << "the program did not start or apply";
    EXPECT_TRUE(desktop::WaitUntil([&] { return FileExists(folder + L"\\ScreenTint.ini"); }, 10s));
    const auto uninstalled = RunAndWait(folder + L"\\uninstall.exe", L"/S /REMOVESETTINGS", 120s);
    ASSERT_TRUE(uninstalled.has_value()) << "uninstall.exe did not end";
    EXPECT_EQ(*uninstalled, 0u);
    EXPECT_TRUE(app.WaitForExit(5s)) << "the uninstall did not end the program";
  }
  EXPECT_FALSE(RegKeyExists(kUninstallKey));
  EXPECT_FALSE(FileExists(folder)) << "the folder is still there";
}

INSTANTIATE_TEST_SUITE_P(Installer, FolderLength,
                         testing::Values(LengthCase{"TheLongestTaken", kLongestFolder, true},
                                         LengthCase{"OneCharacterLonger", kLongestFolder + 1,
                                                    false},
                                         LengthCase{"LongerStill", 250, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The wizard says why before its first page, and ends as the silent run does.
TEST_F(Installer, TheWizardSaysThatTheFolderIsTooLong) {
  const desktop::TempFolder scratch(L"st-length");
  const std::wstring folder = FolderOfLength(scratch.Path(), 250);
  const Process setup(SetupPath(), L"/D=" + folder);

  const HWND box = WaitForMessageBox(setup.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "no message";
  EXPECT_EQ(MessageText(box), L"ScreenTint cannot be installed in " + folder +
                                  L": the folder's path is 250 characters long, and "
                                  L"ScreenTint's folder may have at most 228, so that the path "
                                  L"of every file in it stays within the length Windows "
                                  L"allows. Choose a folder with a shorter path.")
      << desktop::Printable(MessageText(box));
  Press(ControlWithText(box, L"OK"));
  const auto code = setup.Wait(desktop::ForEmulation(60s));
  ASSERT_TRUE(code.has_value()) << "the installer did not end";
  EXPECT_EQ(*code, kNotWritten);
  ExpectNothingRegistered();
  EXPECT_EQ(FolderEntries(scratch.Path()), std::vector<std::wstring>{}) << "a folder was made";
}

// Where the temporary folder takes no files, uninstall.exe removes nothing and says so.
struct TempCase {
  const char* name;
  bool throughAFile;  // else the folder nothing can write to
};

void PrintTo(const TempCase& row, std::ostream* out) { *out << row.name; }

class UnwritableTemp : public Unwritable, public testing::WithParamInterface<TempCase> {};

TEST_P(UnwritableTemp, EndsASilentUninstallWithStatusTwoAndRemovesNothing) {
  const desktop::TempFolder scratch(L"st-temp");
  std::wstring temp = UnwritableFolder();
  ASSERT_FALSE(temp.empty()) << "ST_UNWRITABLE_FOLDER is not set";
  if (GetParam().throughAFile) {
    WriteFileBytes(scratch / L"Temp", "a file");
    temp = scratch / L"Temp\\Temp";
  }
  InstallSilently();
  const std::vector<wchar_t> environment = EnvironmentWithTemp(temp);

  // Silent, it shows nothing that would keep it from ending.
  const Process uninstaller(InstallDir() + L"\\uninstall.exe", L"/S /REMOVESETTINGS",
                            {.environment = environment.data()});
  const auto code = uninstaller.Wait(desktop::ForEmulation(60s));

  ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end";
  EXPECT_EQ(*code, kNotWritten);
  ExpectInstalled();
  EXPECT_EQ(
      FolderEntries(InstallDir()),
      (std::vector<std::wstring>{L"ScreenTint.exe", L"uninstall-wizard.exe", L"uninstall.exe"}));
  EXPECT_EQ(FolderEntries(UnwritableFolder()), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Uninstaller, UnwritableTemp,
                         testing::Values(TempCase{"AFolderThatTakesNoFiles", false},
                                         TempCase{"AFolderThatCannotBeMade", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// In the wizard's place, a message above everything, even the tint, names the folder.
TEST_F(Unwritable, TheUninstallerSaysItCannotWriteTheTemporaryFolder) {
  const std::wstring temp = UnwritableFolder();
  ASSERT_FALSE(temp.empty()) << "ST_UNWRITABLE_FOLDER is not set";
  InstallSilently();
  const RunningCopy app(InstalledExe());
  ASSERT_TRUE(app.WaitForOverlay()) << "the installed program shows no overlay";
  const std::vector<wchar_t> environment = EnvironmentWithTemp(temp);
  const Process uninstaller(InstallDir() + L"\\uninstall.exe", L"",
                            {.environment = environment.data()});

  const HWND box = WaitForMessageBox(uninstaller.Pid(), desktop::ForEmulation(60s));
  ASSERT_TRUE(box) << "no message";
  EXPECT_EQ(MessageText(box),
            L"无法写入临时文件夹 " + temp +
                L"，因此没有卸载任何内容。请确认该文件夹存在并且可以写入，然后重试。\r\n\r\n"
                L"The temporary folder " +
                temp +
                L" cannot be written to, so nothing was uninstalled. Make sure that the folder "
                L"exists and can be written to, then try again.")
      << desktop::Printable(MessageText(box));
  EXPECT_NE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "the message is not topmost";
  // Above the overlay, which is topmost too.
  bool boxFirst = false;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == box || w == app.Overlay()) {
      boxFirst = w == box;
      break;
    }
  }
  EXPECT_TRUE(boxFirst) << "the overlay lies above the message";
  Press(ControlWithText(box, L"OK"));
  const auto code = uninstaller.Wait(desktop::ForEmulation(30s));
  ASSERT_TRUE(code.has_value()) << "uninstall.exe did not end";
  EXPECT_EQ(*code, kNotWritten);
  EXPECT_TRUE(app.Running()) << "the program was ended though nothing was uninstalled";
  ExpectInstalled();
}

// The user's local application data redirected to a folder whose name has CJK
// characters and a space, as a user's shell folders may say; set back afterwards.
class UnusualProfile : public Installer {
 protected:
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
    EXPECT_EQ(ReadFileBytes(InstalledIni()), IniWith("10", "127"));
    ASSERT_TRUE(Uninstall(L"/S"));
    ASSERT_TRUE(app.WaitForExit(5s));
    EXPECT_EQ(app.ExitCode(), 0u);
  }
  ExpectUninstalled();
  EXPECT_EQ(FolderEntries(InstallDir()), (std::vector<std::wstring>{L"ScreenTint.ini"}));
}

}  // namespace
}  // namespace release
