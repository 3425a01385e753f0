#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace st {

// A Windows version as the system numbers it: 10.0.19045 is Windows 10 22H2. A build
// of 0 stands for the first build of that major and minor version.
struct WindowsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  friend constexpr auto operator<=>(const WindowsVersion&, const WindowsVersion&) = default;
};

inline constexpr WindowsVersion kWindows2000{5, 0};
inline constexpr WindowsVersion kWindowsXP{5, 1};
inline constexpr WindowsVersion kWindowsVista{6, 0};
inline constexpr WindowsVersion kWindows7{6, 1};
inline constexpr WindowsVersion kWindows8{6, 2};
inline constexpr WindowsVersion kWindows81{6, 3};
inline constexpr WindowsVersion kWindows10{10, 0};
inline constexpr WindowsVersion kWindows10Version1607{10, 0, 14393};
inline constexpr WindowsVersion kWindows10Version2004{10, 0, 19041};

// "6.1", or "10.0.19045" where the build matters.
std::string VersionText(WindowsVersion version);

// WDA_EXCLUDEFROMCAPTURE is honoured from Windows 10 version 2004 on. An older system
// takes it as WDA_MONITOR and shows the window black in every capture, so it must not
// be asked there.
constexpr bool HonoursCaptureExclusion(WindowsVersion running) {
  return running >= kWindows10Version2004;
}

// ABM_GETAUTOHIDEBAREX names the auto-hidden bar on an edge of any monitor from
// Windows 8 on; before it the taskbar lives on the primary monitor alone and
// ABM_GETAUTOHIDEBAR asks there.
constexpr bool NamesAutoHideBarsOfEveryMonitor(WindowsVersion running) {
  return running >= kWindows8;
}

}  // namespace st
