/*
 * Runs the program once from launch to close with its API calls traced, then checks the order of
 * its steps. First and Last turn a matcher built by Named into an index in the one call list, and
 * the test compares those indexes. Each index is asserted to be at least 0 before it is compared,
 * because the -1 of a missing call would pass as earlier than everything. The overlay's handle and
 * the screen sizes are taken while the program runs, the trace only after it has closed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>

#include "driver.h"

namespace e2e {
namespace {

// Start-up and exit leave the same state whatever order their steps take: only the
// program's calls, in the order Wine traced them, tell a swapped pair. Runs under
// tests/e2e/with_call_trace.sh (its own ctest entry).
constexpr wchar_t kTracedCalls[] =
    L"kernel32.GetPrivateProfileStringW;user32.RegisterHotKey;user32.LoadImageW;"
    L"user32.SetWindowPos;shell32.Shell_NotifyIconW;user32.UnregisterHotKey;"
    L"kernel32.GlobalDeleteAtom";

// Compared for equality, so a registration with a further modifier does not match.
constexpr unsigned long long kCtrlAlt = MOD_CONTROL | MOD_ALT;
constexpr unsigned long long kNimAdd = 0, kNimDelete = 2;

using Calls = std::vector<TracedCall>;
using Match = std::function<bool(const TracedCall&)>;

// Gives a handle the unsigned type of the traced arguments, so that the two compare directly.
unsigned long long Number(HWND wnd) {
  return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd));
}

// Where the first (or last) matching call stands in the trace; -1 for none.
long First(const Calls& calls, const Match& match) {
  const auto it = std::find_if(calls.begin(), calls.end(), match);
  return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}
long Last(const Calls& calls, const Match& match) {
  const auto it = std::find_if(calls.rbegin(), calls.rend(), match);
  // The distance to rend() counts the match itself, hence the 1 taken off: in five calls with the
  // match at index 3, rend() - it is 4 and the result 3.
  return it == calls.rend() ? -1 : static_cast<long>(calls.rend() - it - 1);
}

// Without args, a call matches by name alone. The returned matcher holds its own copies of the
// name and the predicate, so it may outlive both parameters.
Match Named(std::string_view function, const std::function<bool(const std::vector<unsigned long long>&)>& args =
                                           [](const auto&) { return true; }) {
  // The trace spells some modules in capitals ("KERNEL32.GlobalDeleteAtom").
  return [function = std::string(function), args](const TracedCall& c) {
    // The predicate sees only calls of the right name, but must check the argument count itself
    // before indexing.
    return _stricmp(c.function.c_str(), function.c_str()) == 0 && args(c.arguments);
  };
}

std::string Listed(const Calls& calls) {
  std::string out;
  for (const TracedCall& c : calls) {
    out += c.function + "(";
    for (unsigned long long a : c.arguments) out += std::to_string(a) + ",";
    out += ")\n";
  }
  return out;
}

TEST(CallOrder, StartReadsTheSettingsTakesTheHotKeyChoosesTheTrayImageSizesThenEndsInReverse) {
  // Declared before the program so that it is in force at launch and outlasts it.
  WineRelayInclude relay(kTracedCalls);
  Program app({.traceCalls = true});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  // Closing before the icon is up could leave its adding out of the trace.
  ASSERT_TRUE(WaitUntil([&] { return tray::HasIcon(overlay); }, 3s));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const auto screenW = static_cast<unsigned long long>(GetSystemMetrics(SM_CXSCREEN));
  const auto workBottom = static_cast<unsigned long long>(work.bottom);
  // The exit calls are in the trace only once the program has ended.
  ASSERT_TRUE(app.Close());
  const Calls calls = app.TracedCalls();
  SCOPED_TRACE(Listed(calls));

  const auto self = Number(overlay);
  // Ctrl+Alt+R's registration names the identifier its atom has.
  const long hotKey = First(calls, Named("user32.RegisterHotKey", [&](const auto& a) {
    return a.size() == 4 && a[0] == self && a[2] == kCtrlAlt && a[3] == 'R';
  }));
  // Must stop the test here: -1 would become a huge index in the next line.
  ASSERT_GE(hotKey, 0) << "Ctrl+Alt+R was never registered";
  const unsigned long long id = calls[static_cast<std::size_t>(hotKey)].arguments[1];

  // The last read is taken, so that being before the hotkey holds for each of them.
  const long settings = Last(calls, Named("kernel32.GetPrivateProfileStringW"));
  // The tray's image, at the small icon size, from the program's icon.
  const long trayImage = First(calls, Named("user32.LoadImageW", [](const auto& a) {
    return a.size() == 6 && a[2] == IMAGE_ICON && a[3] == static_cast<unsigned long long>(GetSystemMetrics(SM_CXSMICON));
  }));
  const long sized = First(calls, Named("user32.SetWindowPos", [&](const auto& a) {
    // Width and height are arguments 4 and 5; the height ends at the work area's bottom, not the
    // screen's.
    return a.size() == 7 && a[0] == self && a[4] == screenW && a[5] == workBottom;
  }));
  // Added once the tint shows, at the loop's first turn.
  const long trayAdded = First(calls, Named("shell32.Shell_NotifyIconW", [](const auto& a) {
    return !a.empty() && a[0] == kNimAdd;
  }));
  ASSERT_GE(settings, 0) << "the settings were never read";
  ASSERT_GE(trayImage, 0) << "no tray image was loaded";
  ASSERT_GE(sized, 0) << "the overlay was never sized to the screen";
  ASSERT_GE(trayAdded, 0) << "the icon was never added";
  // Each step is compared with the next, which together fixes the whole start-up order.
  EXPECT_LT(settings, hotKey) << "the hotkey was taken before the settings were read";
  EXPECT_LT(hotKey, trayImage) << "the tray's image came before the hotkey";
  EXPECT_LT(trayImage, sized) << "the overlay was sized before the tray's image was chosen";
  EXPECT_LT(sized, trayAdded) << "the icon was added before the tint was sized";

  const long trayRemoved = First(calls, Named("shell32.Shell_NotifyIconW", [](const auto& a) {
    return !a.empty() && a[0] == kNimDelete;
  }));
  const long unregistered = First(calls, Named("user32.UnregisterHotKey", [&](const auto& a) {
    // The identifier from the registration ties this call to Ctrl+Alt+R.
    return a.size() == 2 && a[0] == self && a[1] == id;
  }));
  const long atomDeleted = First(calls, Named("kernel32.GlobalDeleteAtom", [&](const auto& a) {
    // An atom is 16 bits wide, so only the low words count: 0x1C012 and 0xC012 match.
    return a.size() == 1 && (a[0] & 0xFFFF) == (id & 0xFFFF);
  }));
  ASSERT_GE(trayRemoved, 0) << "the icon was never removed";
  ASSERT_GE(unregistered, 0) << "Ctrl+Alt+R was never unregistered";
  ASSERT_GE(atomDeleted, 0) << "the atom was never deleted";
  EXPECT_LT(trayAdded, trayRemoved);
  EXPECT_LT(trayRemoved, unregistered) << "the hotkey went before the icon";
  EXPECT_LT(unregistered, atomDeleted) << "the atom went before the hotkey";
}

}  // namespace
}  // namespace e2e
