/*
 * Asks the shell about each of a monitor's four edges through a replaceable function pointer. The
 * Windows version picks the message, and that pointer is shared by all callers until replaced
 * again.
 */
#include "app_bar.h"

#include "running_windows.h"

namespace st {
namespace {

constexpr DWORD kGetAutoHideBarEx = 0x0000000b;  // ABM_GETAUTOHIDEBAREX, Windows 8

UINT_PTR WINAPI SystemAppBarMessage(DWORD message, APPBARDATA* data) {
  return SHAppBarMessage(message, data);
}

AppBarMessageFn appBarMessage = &SystemAppBarMessage;

}  // namespace

AutoHideEdges AutoHideEdgesOf(const RECT& monitor, bool primary) noexcept {
  const bool everyMonitor = NamesAutoHideBarsOfEveryMonitor(RunningWindows());
  // The older message cannot name a monitor, so asking it for a secondary one would return the
  // primary's bars.
  if (!everyMonitor && !primary) return {};
  auto hides = [&](UINT edge) {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.uEdge = edge;
    // Tells the newer message which monitor is meant.
    data.rc = monitor;
    // The reply is the bar's window handle, so nonzero means one hides there.
    return appBarMessage(everyMonitor ? kGetAutoHideBarEx : ABM_GETAUTOHIDEBAR, &data) != 0;
  };
  return {.left = hides(ABE_LEFT), .top = hides(ABE_TOP), .right = hides(ABE_RIGHT),
          .bottom = hides(ABE_BOTTOM)};
}

AppBarMessageFn ReplaceAppBarFunction(AppBarMessageFn fn) noexcept {
  const AppBarMessageFn previous = appBarMessage;
  appBarMessage = fn ? fn : &SystemAppBarMessage;
  return previous;
}

}  // namespace st
