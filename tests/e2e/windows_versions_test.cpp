// The real program as each Windows it supports: Wine answers version questions as told,
// and the program's test variant lacks what that Windows lacks. Each row works the
// program as a user does, then reads from Wine's trace which of the calls that differ
// by version it made.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <set>

#include "driver.h"
#include "windows_version.h"

namespace e2e {
namespace {

using desktop::RegistryStringScope;

struct WindowsRow {
  const char* name;
  // Either Wine's name for the version, kept for the program alone, or a Windows 10 or
  // 11 build that the whole prefix reports.
  const wchar_t* wineVersion;
  const wchar_t* build;
  st::WindowsVersion version;
};

const WindowsRow kRows[] = {
    {"Windows7SP1", L"win7", nullptr, {6, 1, 7601}},
    {"Windows81", L"win81", nullptr, {6, 3, 9600}},
    {"Windows10Version1809", nullptr, L"17763", {10, 0, 17763}},
    // Wine's own "win10".
    {"Windows10Version1903", L"win10", nullptr, {10, 0, 18362}},
    {"Windows10Version22H2", nullptr, L"19045", {10, 0, 19045}},
    {"Windows11", nullptr, L"22631", {10, 0, 22631}},
};

constexpr wchar_t kTracedCalls[] =
    L"user32.SetWindowDisplayAffinity;dwmapi.DwmSetWindowAttribute;user32.GetDpiForWindow;"
    L"shcore.GetDpiForMonitor;user32.GetSystemMetricsForDpi;shell32.SHAppBarMessage;"
    L"shell32.Shell_NotifyIconW;user32.LoadImageW";

constexpr wchar_t kNtVersionKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

// Wine answers as the row's Windows for as long as this lives.
class PretendWindows {
 public:
  explicit PretendWindows(const WindowsRow& row)
      : byName_(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\ScreenTint.exe", L"Version",
                row.wineVersion ? std::optional<std::wstring>(row.wineVersion) : std::nullopt) {
    if (!row.build) return;
    version_.emplace(HKEY_LOCAL_MACHINE, kNtVersionKey, L"CurrentVersion", L"10.0");
    build_.emplace(HKEY_LOCAL_MACHINE, kNtVersionKey, L"CurrentBuildNumber", row.build);
    servicePack_.emplace(HKEY_LOCAL_MACHINE, kNtVersionKey, L"CSDVersion", std::nullopt);
  }

 private:
  RegistryStringScope byName_;
  std::optional<RegistryStringScope> version_, build_, servicePack_;
};

using Calls = std::vector<TracedCall>;

Calls Named(const Calls& calls, std::string_view function) {
  Calls found;
  for (const TracedCall& c : calls) {
    if (c.function == function) found.push_back(c);
  }
  return found;
}

unsigned long long Number(HWND wnd) {
  return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd));
}

// The overlays of a running copy: the primary's, then one for each other monitor.
std::vector<HWND> WaitForEveryOverlay(const Program& app, HWND primary) {
  std::vector<HWND> overlays;
  WaitUntil(
      [&] {
        overlays = {primary};
        for (HWND w : app.TopLevelWindows()) {
          if (ClassName(w) == L"TMonitorOverlay" && IsWindowVisible(w)) overlays.push_back(w);
        }
        return static_cast<int>(overlays.size()) == GetSystemMetrics(SM_CMONITORS);
      },
      ForEmulation(5s));
  return overlays;
}

// Each overlay covers its own monitor, in the colour and opacity of the settings file.
void ExpectEveryMonitorTinted(const std::vector<HWND>& overlays, BYTE alpha) {
  ASSERT_EQ(static_cast<int>(overlays.size()), GetSystemMetrics(SM_CMONITORS));
  std::set<HMONITOR> covered;
  for (HWND w : overlays) {
    MONITORINFO info{sizeof info};
    const HMONITOR monitor = MonitorFromWindow(w, MONITOR_DEFAULTTONULL);
    ASSERT_TRUE(monitor && GetMonitorInfoW(monitor, &info));
    covered.insert(monitor);
    const RECT r = WindowRect(w);
    EXPECT_EQ(r.left, info.rcMonitor.left);
    EXPECT_EQ(r.top, info.rcMonitor.top);
    EXPECT_EQ(r.right, info.rcMonitor.right);
    EXPECT_EQ(r.bottom, info.rcWork.bottom);
    const auto layered = GetLayered(w);
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->alpha, alpha);
    EXPECT_NE(ExStyle(w) & WS_EX_TOPMOST, 0);
  }
  EXPECT_EQ(covered.size(), overlays.size());
}

// Every overlay asked for exclusion from capture once, or none did; every overlay was
// excluded from Aero Peek once.
void ExpectCaptureAndPeek(const Calls& calls, const std::vector<HWND>& overlays, bool capture) {
  const Calls affinity = Named(calls, "user32.SetWindowDisplayAffinity");
  EXPECT_EQ(affinity.size(), capture ? overlays.size() : 0u);
  std::vector<TracedCall> peek;
  for (const TracedCall& c : Named(calls, "dwmapi.DwmSetWindowAttribute")) {
    if (c.arguments.size() == 4 && c.arguments[1] == 12) peek.push_back(c);  // EXCLUDED_FROM_PEEK
  }
  EXPECT_EQ(peek.size(), overlays.size());
  for (HWND w : overlays) {
    auto on = [&](const TracedCall& c) { return !c.arguments.empty() && c.arguments[0] == Number(w); };
    EXPECT_EQ(std::count_if(peek.begin(), peek.end(), on), 1) << "peek, overlay " << Number(w);
    if (capture) {
      EXPECT_EQ(std::count_if(affinity.begin(), affinity.end(),
                              [&](const TracedCall& c) {
                                return on(c) && c.arguments.size() == 2 && c.arguments[1] == 0x11;
                              }),
                1)
          << "WDA_EXCLUDEFROMCAPTURE, overlay " << Number(w);
    }
  }
}

class WindowsVersions : public ::testing::TestWithParam<WindowsRow> {
 protected:
  // Two monitors, so that "every overlay" means more than the primary's.
  void SetUp() override { ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2); }

  WineRelayInclude relay_{kTracedCalls};
  PretendWindows pretend_{GetParam()};
};

// The test variant, lacking every function newer than the row's Windows: it starts and
// tints every monitor, shows its tray icon and menu, opens the dialog by Ctrl+Alt+R,
// applies and saves, and exits by its menu with its icon and hotkey gone; no box shows.
TEST_P(WindowsVersions, TheProgramWorksAndTakesThePathsOfThatWindows) {
  const WindowsRow& row = GetParam();
  const st::WindowsVersion v = row.version;
  std::vector<HWND> overlays;
  Calls calls;
  {
    Program app({.exe = OlderWindowsProgramPath(), .traceCalls = true});
    const HWND overlay = app.WaitForOverlay(ForEmulation(20s));
    ASSERT_NE(overlay, nullptr);
    overlays = WaitForEveryOverlay(app, overlay);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryMonitorTinted(overlays, 127));
    ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, ForEmulation(5s)));
    EXPECT_EQ(tray::Tips(), std::vector<std::wstring>{L"Tarvelo屏幕色彩亮度调节器"});

    hotkey::Press();
    auto dialog = SettingsDialog::WaitFor(app, ForEmulation(5s));
    ASSERT_TRUE(dialog) << "Ctrl+Alt+R opened no dialog";
    ASSERT_TRUE(WaitUntil([&] { return dialog->PickedCell() >= 0; }, ForEmulation(5s)));
    // Two monitors: the dialog sets the pointer's alone unless told all of them.
    ASSERT_TRUE(dialog->ChooseAllMonitors());
    dialog->ClickCell(9);  // red
    dialog->ReplaceSpinText(L"90");
    ClickCentre(dialog->apply);
    ASSERT_TRUE(WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); },
                          ForEmulation(3s)));
    EXPECT_EQ(ReadFileBytes(app.IniPath()), settings_file::Bytes("265", "90"));
    for (HWND w : overlays) EXPECT_EQ(GetLayered(w)->alpha, 90);

    EXPECT_EQ(app.WaitForMessageBox(200ms), nullptr) << "the program reported something";
    ASSERT_NE(tray::OpenMenu(0), nullptr);
    PressKey('X');  // "退出(&X)"
    ASSERT_TRUE(app.WaitForExit(ForEmulation(5s)));
    EXPECT_EQ(app.ExitCode(), 0u);
    EXPECT_FALSE(tray::HasIcon(overlay));
    EXPECT_EQ(hotkey::Atom(), 0);
    calls = app.TracedCalls();
  }

  ASSERT_FALSE(calls.empty()) << "Wine traced nothing";
  ExpectCaptureAndPeek(calls, overlays, st::HonoursCaptureExclusion(v));

  // The DPI: the window's own from Windows 10 1607, the monitor's on 8.1, the system's
  // on 7; the tray image's size, by the system's metric for a DPI where there is one.
  const bool perWindow = v >= st::kWindows10Version1607;
  EXPECT_EQ(!Named(calls, "user32.GetDpiForWindow").empty(), perWindow);
  EXPECT_EQ(!Named(calls, "shcore.GetDpiForMonitor").empty(), !perWindow && v >= st::kWindows81);
  EXPECT_EQ(!Named(calls, "user32.GetSystemMetricsForDpi").empty(), perWindow);
  const int small = GetSystemMetrics(SM_CXSMICON);
  const Calls images = Named(calls, "user32.LoadImageW");
  // An int argument fills only the low half of its 64-bit register; the trace shows all.
  const auto low = [](unsigned long long argument) { return argument & 0xFFFFFFFFu; };
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [&](const TracedCall& c) {
    return c.arguments.size() == 6 && low(c.arguments[2]) == IMAGE_ICON &&
           low(c.arguments[3]) == static_cast<unsigned>(small) &&
           low(c.arguments[4]) == static_cast<unsigned>(small);
  })) << "no " << small << " px tray image";

  // The tray icon: added, removed, and never moved to a later version's behaviour, whose
  // callback would carry other values on each Windows.
  std::set<unsigned long long> trayMessages;
  for (const TracedCall& c : Named(calls, "shell32.Shell_NotifyIconW")) trayMessages.insert(c.arguments.at(0));
  EXPECT_TRUE(trayMessages.count(NIM_ADD));
  EXPECT_TRUE(trayMessages.count(NIM_DELETE));
  EXPECT_FALSE(trayMessages.count(NIM_SETVERSION));

  // An auto-hidden taskbar: asked for every monitor from Windows 8 on, for the primary
  // one alone before.
  const Calls appBar = Named(calls, "shell32.SHAppBarMessage");
  ASSERT_FALSE(appBar.empty());
  const unsigned long long asked = st::NamesAutoHideBarsOfEveryMonitor(v) ? 11 : ABM_GETAUTOHIDEBAR;
  for (const TracedCall& c : appBar) EXPECT_EQ(c.arguments.at(0), asked);
}

// The shipped program on the row's Windows: capture exclusion asked for exactly from
// Windows 10 version 2004 on, Aero Peek everywhere; and it hides no function, unlike
// its test variant: Wine's GetDpiForWindow is found whatever version Wine claims.
TEST_P(WindowsVersions, TheShippedProgramAsksForCaptureExclusionOnlyWhereItIsHonoured) {
  std::vector<HWND> overlays;
  Calls calls;
  {
    Program app({.traceCalls = true});
    const HWND overlay = app.WaitForOverlay(ForEmulation(20s));
    ASSERT_NE(overlay, nullptr);
    overlays = WaitForEveryOverlay(app, overlay);
    ASSERT_EQ(static_cast<int>(overlays.size()), GetSystemMetrics(SM_CMONITORS));
    ASSERT_TRUE(app.Close(ForEmulation(5s)));
    EXPECT_EQ(app.ExitCode(), 0u);
    calls = app.TracedCalls();
  }
  ASSERT_FALSE(calls.empty()) << "Wine traced nothing";
  ExpectCaptureAndPeek(calls, overlays, st::HonoursCaptureExclusion(GetParam().version));
  EXPECT_FALSE(Named(calls, "user32.GetDpiForWindow").empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowsVersions, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace e2e
