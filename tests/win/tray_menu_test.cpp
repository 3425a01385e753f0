/*
 * Opens the overlay's real tray menu, reads its items, picks some by keyboard and queues work
 * while it is open. Popup returns only once the menu has closed, so whatever happens inside must
 * come from a timer set before the call, whose callback the menu's own loop runs. Those callbacks
 * take no argument of ours, so each test reaches them through a global pointer to its own record.
 * The results are checked after Popup returns.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "form1_fixture.h"
#include "application.h"
#include "wait.h"
#include "window_search.h"

namespace {

using namespace std::chrono_literals;
using desktop::WaitUntil;

struct MenuEntry {
  std::wstring text;
  bool separator;
  bool operator==(const MenuEntry&) const = default;
};

HWND OwnPopupMenu() { return desktop::VisiblePopupMenu(GetCurrentProcessId()); }

// What the menu's own loop does while it is open: set from a timer that fires in it.
struct WhileOpen {
  std::vector<MenuEntry> entries;
  std::vector<WPARAM> keys;  // keys to press on the menu once read
  bool seen = false;
};
WhileOpen* g_whileOpen = nullptr;

void CALLBACK InspectOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND menuWnd = OwnPopupMenu();
  // The menu may not be up at the first tick. The timer is kept, so the next tick tries again.
  if (!menuWnd) return;
  KillTimer(nullptr, id);
  WhileOpen& w = *g_whileOpen;
  w.seen = true;
  const HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    // One less than the buffer, which leaves room for the closing zero.
    info.cch = 63;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    w.entries.push_back({text, (info.fType & MFT_SEPARATOR) != 0});
  }
  if (w.keys.empty()) {
    EndMenu();
    return;
  }
  for (WPARAM key : w.keys) {
    // Posted, not sent: this callback runs inside the menu's loop, which takes the keys from the
    // queue once the callback has returned.
    PostMessageW(menuWnd, WM_KEYDOWN, key, 0);
    PostMessageW(menuWnd, WM_KEYUP, key, 0xC0000000);
  }
}

class TrayMenuTest : public Form1Test {
 protected:
  void SetUp() override {
    CreateForm1();
    g_whileOpen = &open_;
  }
  void TearDown() override {
    DestroyForm1();
    g_whileOpen = nullptr;
  }
  void PopupWith(std::vector<WPARAM> keys) {
    // The keys and the timer must be in place before Popup, which does not return while the menu
    // is open. With no keys the callback just closes the menu.
    open_.keys = std::move(keys);
    SetTimer(nullptr, 0, 50, &InspectOpenMenu);
    form_->pmTrayIcon.Popup(200, 150);
  }

  WhileOpen open_;
};

TEST_F(TrayMenuTest, HoldsTheFiveItemsInOrder) {
  PopupWith({});
  ASSERT_TRUE(open_.seen);
  const std::vector<MenuEntry> expected{{L"Tarvelo(&A)...", false},
                                        {L"", true},
                                        {L"亮度设置(&O)...", false},
                                        {L"", true},
                                        {L"退出(&X)", false}};
  EXPECT_EQ(open_.entries, expected);
}

TEST_F(TrayMenuTest, RunsThePickedItemsHandlerAfterTheMenuHasClosed) {
  struct Case {
    std::vector<WPARAM> keys;
    const char* expected;
  };
  // Down skips separators: the first press lands on A1, the second on O1, although a line lies
  // between them. The letters pick the item whose text marks them with &, and Escape runs nothing.
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, "A1"},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "O1"},
      {{'X'}, "ExitX1"},
      {{'O'}, "O1"},
      {{VK_ESCAPE}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string ran;
    bool menuGone = false;
    for (auto* item : {&form_->A1, &form_->O1, &form_->ExitX1}) {
      // Replaces the form's own handlers, so picking an item only records its name and whether the
      // menu had gone by then.
      item->OnClick = [&, item](st::TObject*) {
        ran = item->Name();
        menuGone = OwnPopupMenu() == nullptr;
      };
    }
    // Clears what the last case left; otherwise its seen flag would let a menu that never opened
    // pass.
    open_ = {};
    PopupWith(c.keys);
    ASSERT_TRUE(open_.seen);
    EXPECT_EQ(ran, c.expected);
    if (!ran.empty()) {
      EXPECT_TRUE(menuGone);
    }
  }
}

// What a handler queued while the menu is open: the menu ends, and the handler runs
// once the menu's loop has returned.
struct QueuedInMenu {
  bool inMenuWhileOpen = false;
  bool ran = false;
  bool menuGoneWhenRun = false;
  bool hadToEndItByHand = false;
};
QueuedInMenu* g_queued = nullptr;

void CALLBACK EndMenuByHand(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (OwnPopupMenu()) {
    g_queued->hadToEndItByHand = true;
    EndMenu();
  }
}

void CALLBACK QueueFromInsideTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  if (!OwnPopupMenu()) return;
  KillTimer(nullptr, id);
  QueuedInMenu& q = *g_queued;
  q.inMenuWhileOpen = st::Application->InMenu();
  // The queued handler keeps a reference to the test's local record, so the test waits for it to
  // run before that record goes.
  st::Application->Queue([&q] {
    q.ran = true;
    q.menuGoneWhenRun = OwnPopupMenu() == nullptr && !st::Application->InMenu();
  });
  // A fallback: if queueing does not end the menu within 3 s, this closes it and notes so, and the
  // test fails instead of hanging.
  SetTimer(nullptr, 0, 3000, &EndMenuByHand);
}

TEST_F(TrayMenuTest, AHandlerQueuedWhileTheMenuIsOpenEndsItAndRunsAfterItsLoop) {
  QueuedInMenu queued;
  g_queued = &queued;
  SetTimer(nullptr, 0, 50, &QueueFromInsideTheMenu);
  form_->pmTrayIcon.Popup(200, 150);
  EXPECT_FALSE(queued.hadToEndItByHand) << "the menu stayed open";
  // Checked before messages are handled again, so a handler that has already run can only have run
  // inside the menu's loop.
  EXPECT_FALSE(queued.ran) << "it ran inside the menu's loop";
  WaitUntil([&] { return queued.ran; }, 2000ms);
  g_queued = nullptr;
  EXPECT_TRUE(queued.inMenuWhileOpen);
  EXPECT_TRUE(queued.ran);
  EXPECT_TRUE(queued.menuGoneWhenRun);
  EXPECT_FALSE(st::Application->InMenu());
}

}  // namespace
