/*
 * Puts a real icon in the tray and checks the events it makes of mouse messages, and when the
 * shell holds it. The tests send the callback message straight to the host window, which offers it
 * to the icon and records whether the icon took it and which events it fired. Whether the shell
 * has the icon is asked of the shell itself, not of the icon object. Popup menus run a loop of
 * their own, so a timer set beforehand closes them.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "form.h"
#include "forms.h"
#include "popup_menu.h"
#include "fault_guard.h"
#include "tray_icon.h"
#include "wait.h"

namespace {

using testing_support::FaultGuard;
using namespace std::chrono_literals;
using desktop::WaitUntil;

constexpr UINT kCallback = WM_APP + 7;

// A window of the test's own that hands its messages to the icon, with a menu to show.
class IconHost : public st::TForm {
 public:
  // The handlers use members declared after the icon, which is fine here because the constructor's
  // body runs once all of them exist.
  IconHost() : TForm(L"TrayIconTestHost", st::desc::kForm1) {
    icon.OnMouseDown = [this] { events.push_back("down"); };
    icon.OnDblClick = [this] { events.push_back("dblclick"); };
    icon.SetPopupMenu(&menu);
    AfterConstruction();
  }
  ~IconHost() override { BeforeDestruction(); }

  // Declared before the icon, which is given its address, so the menu is destroyed after the icon.
  st::TPopupMenu menu{*this, st::desc::kForm1.Find("pmTrayIcon")};
  st::TMenuItem exitItem{*this, st::desc::kForm1.Find("ExitX1")};
  st::TTrayIcon icon{kCallback};
  std::vector<std::string> events;
  bool handled = false;

 protected:
  bool MessageHandler(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) override {
    // A message the icon declines goes on to the form. The flag is kept apart from the events
    // because the icon also takes messages that fire none, such as a mouse move.
    if (!icon.HandleMessage(msg, lParam)) return false;
    handled = true;
    result = 0;
    return true;
  }
};

// Whether the shell holds an icon for the window: only one it holds can be modified.
bool ShellHoldsIcon(HWND wnd) {
  // The shell knows an icon by its window and its identifier. The identifier stays 0 here, so only
  // an icon added under 0 is found.
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
  nid.hWnd = wnd;
  nid.uFlags = NIF_TIP;
  wcscpy_s(nid.szTip, L"tip");
  return Shell_NotifyIconW(NIM_MODIFY, &nid) != FALSE;
}

bool g_menuSeen = false;

void CALLBACK CloseOwnMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = nullptr;
  // Menus of other programs have the same window class, so the search goes on from each one found
  // until a visible one belongs to this process. If there is none, the timer is left running and
  // looks again at its next tick.
  while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(menu, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(menu)) {
      g_menuSeen = true;
      KillTimer(nullptr, id);
      EndMenu();
      return;
    }
  }
}

TEST(TrayIcon, TurnsTheMouseOverTheIconIntoItsEvents) {
  // Pressing any of the three buttons gives "down", but only the right one also opens the menu. A
  // left double-click gives "down" and then "dblclick", a right one just "down", and a middle one
  // nothing.
  const struct {
    UINT mouse;
    std::vector<std::string> events;
    bool menu;
  } cases[] = {
      {WM_LBUTTONDOWN, {"down"}, false},   {WM_MBUTTONDOWN, {"down"}, false},
      {WM_RBUTTONDOWN, {"down"}, true},    {WM_RBUTTONDBLCLK, {"down"}, false},
      {WM_LBUTTONDBLCLK, {"down", "dblclick"}, false},
      {WM_MOUSEMOVE, {}, false},           {WM_LBUTTONUP, {}, false},
      {WM_RBUTTONUP, {}, false},           {WM_MBUTTONDBLCLK, {}, false},
  };
  IconHost host;
  host.icon.Add(host.Handle(), L"tip");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse message 0x" << std::hex << c.mouse);
    host.events.clear();
    host.handled = false;
    g_menuSeen = false;
    // Set before the message is sent: an open menu's loop can keep SendMessageW from returning,
    // and this callback is what ends it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseOwnMenu);
    SendMessageW(host.Handle(), kCallback, 0, c.mouse);
    // A menu that did not open leaves the timer to look for one a little longer.
    WaitUntil([] { return g_menuSeen; }, c.menu ? 3000ms : 200ms);
    // Needed where no menu opened, since the callback stops the timer only when it finds one.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(host.handled) << "the callback message is the icon's";
    EXPECT_EQ(host.events, c.events);
    EXPECT_EQ(g_menuSeen, c.menu);
  }
}

TEST(TrayIcon, TakesOnlyItsOwnMessagesAndNoneBeforeItIsAddedOrAfterItIsRemoved) {
  IconHost host;
  SendMessageW(host.Handle(), kCallback, 0, WM_LBUTTONDOWN);
  EXPECT_FALSE(host.handled) << "before Add";
  host.icon.Add(host.Handle(), L"tip");
  SendMessageW(host.Handle(), kCallback + 1, 0, WM_LBUTTONDOWN);
  EXPECT_FALSE(host.handled) << "another message number";
  EXPECT_TRUE(host.events.empty());
  host.icon.Remove();
  SendMessageW(host.Handle(), kCallback, 0, WM_LBUTTONDOWN);
  EXPECT_FALSE(host.handled) << "after Remove";
  EXPECT_TRUE(host.events.empty());
}

TEST(TrayIcon, IsInTheTrayFromAddUntilRemoveAndOnlyOnce) {
  IconHost host;
  const HWND wnd = host.Handle();
  EXPECT_FALSE(ShellHoldsIcon(wnd));
  host.icon.Add(wnd, L"tip");
  EXPECT_TRUE(ShellHoldsIcon(wnd));
  host.icon.Remove();
  EXPECT_FALSE(ShellHoldsIcon(wnd));
  // A taskbar that starts after the removal gets nothing back.
  SendMessageW(wnd, st::TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_FALSE(ShellHoldsIcon(wnd));
}

TEST(TrayIcon, ARestartedTaskbarGetsTheIconAgain) {
  IconHost host;
  const HWND wnd = host.Handle();
  host.icon.Add(wnd, L"tip");
  ASSERT_TRUE(ShellHoldsIcon(wnd));
  // What a taskbar that went away and came back holds: nothing.
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
  nid.hWnd = wnd;
  // Deleted behind the icon object's back, so the object still counts itself as added and has
  // reason to offer the icon again.
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
  ASSERT_FALSE(ShellHoldsIcon(wnd));
  SendMessageW(wnd, st::TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_TRUE(host.handled);
  EXPECT_TRUE(ShellHoldsIcon(wnd));
}

// At log-on the shell may not be up yet: the icon is offered again every 2 s.
TEST(TrayIcon, AShellThatRefusesTheFirstOfferGetsTheIconAtTheNextTry) {
  IconHost host;
  const HWND wnd = host.Handle();
  {
    // The guard covers the first offer only. The next try comes 2 s later without the fault, and
    // the 5 s wait leaves time for a second one.
    FaultGuard fault(st::FaultPoint::TrayIconAdd);
    host.icon.Add(wnd, L"tip");
  }
  EXPECT_FALSE(ShellHoldsIcon(wnd));
  EXPECT_TRUE(WaitUntil([&] { return ShellHoldsIcon(wnd); }, 5s));
}

}  // namespace
