/*
 * Two key combinations are put in one THotKeys, and the tests take, press and release them as a
 * group. Whether a key is held is seen from outside, through its global atom and through a second
 * window that tries to register the same combination. Presses are handed straight to Press, and
 * each callback notes its atom name in pressed_. Keys are added before the first TakeIfFree, and
 * Release comes before the windows are destroyed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hot_keys.h"

namespace {

struct Key {
  const char* atom;
  UINT vk;
};
constexpr Key kKeys[] = {{"ScreenTintTestKeysA", VK_F9}, {"ScreenTintTestKeysB", VK_F10}};
constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;

// Whether another window of the desktop could register the combination now.
bool KeyFree(HWND wnd, UINT vk) {
  // Windows refuses a combination that is already registered, so success means it was free. The
  // probe gives it back at once, or it would hold the key itself.
  if (!RegisterHotKey(wnd, 0xBEEF, kModifiers, vk)) return false;
  UnregisterHotKey(wnd, 0xBEEF);
  return true;
}

class HotKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    wnd_ = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                           nullptr);
    other_ = CreateWindowExW(0, L"STATIC", L"other", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(wnd_ && other_);
    for (const Key& k : kKeys) {
      ASSERT_EQ(GlobalFindAtomA(k.atom), 0) << k.atom << " left by an earlier run";
      // The callback can keep a reference to k, which names an element of the static kKeys and not
      // a loop copy.
      keys_.Add(k.atom, kModifiers, k.vk, [this, &k] { pressed_.push_back(k.atom); });
    }
  }
  void TearDown() override {
    keys_.Release();
    DestroyWindow(wnd_);
    DestroyWindow(other_);
  }

  HWND wnd_ = nullptr, other_ = nullptr;
  st::THotKeys keys_{L"ScreenTintTestKeysFreed"};
  std::vector<std::string> pressed_;
};

TEST_F(HotKeysTest, TakesEveryKeyThroughItsOwnAtomAndGivesThemAllBack) {
  keys_.TakeIfFree(wnd_);
  for (const Key& k : kKeys) {
    EXPECT_NE(GlobalFindAtomA(k.atom), 0) << k.atom;
    EXPECT_FALSE(KeyFree(other_, k.vk)) << k.atom << " is not held";
  }
  keys_.Release();
  for (const Key& k : kKeys) {
    EXPECT_EQ(GlobalFindAtomA(k.atom), 0) << k.atom;
    EXPECT_TRUE(KeyFree(other_, k.vk)) << k.atom << " is still held";
  }
  // Given up for good: taking again takes nothing.
  keys_.TakeIfFree(wnd_);
  for (const Key& k : kKeys) EXPECT_TRUE(KeyFree(other_, k.vk)) << k.atom;
}

TEST_F(HotKeysTest, APressRunsOnlyTheKeyItNames) {
  keys_.TakeIfFree(wnd_);
  // The second key goes first, so code that ran the first key for any id would fail here.
  keys_.Press(GlobalFindAtomA(kKeys[1].atom));
  EXPECT_EQ(pressed_, std::vector<std::string>{kKeys[1].atom});
  pressed_.clear();
  keys_.Press(GlobalFindAtomA(kKeys[0].atom));
  EXPECT_EQ(pressed_, std::vector<std::string>{kKeys[0].atom});
  pressed_.clear();
  keys_.Press(0);
  keys_.Press(0xC123);
  EXPECT_TRUE(pressed_.empty());
}

TEST_F(HotKeysTest, TheFreedMessageIsTheirsAndNoOtherIs) {
  const UINT freed = keys_.FreedMessage();
  ASSERT_NE(freed, 0u);
  EXPECT_EQ(freed, RegisterWindowMessageW(L"ScreenTintTestKeysFreed"));
  // Nothing was taken before this call, so the atoms found below come from the message alone.
  EXPECT_TRUE(keys_.HandleMessage(wnd_, freed, 0));
  EXPECT_FALSE(keys_.HandleMessage(wnd_, WM_USER + 1, 0));
  // Told that a key is free, each key not yet held is taken.
  for (const Key& k : kKeys) EXPECT_NE(GlobalFindAtomA(k.atom), 0) << k.atom;
}

}  // namespace
