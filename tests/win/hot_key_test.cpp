// THotKey on its own: holders in this process stand for copies of the program, and the
// test itself for the other programs on the desktop. Each test has an atom name and a
// freed message of its own, and a chord no other test uses.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "desktop.h"
#include "hot_key.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
constexpr UINT kKey = 'K';
constexpr int kOthersId = 0xB00;  // the test's own registration, as another program's

std::string AtomName() {
  return std::string("HotKeyTest.") + testing::UnitTest::GetInstance()->current_test_info()->name();
}
std::wstring FreedName() {
  const std::string name = AtomName() + ".Freed";
  return std::wstring(name.begin(), name.end());
}

// A holder and the hidden top-level window it registers for, which hands the holder the
// broadcast "freed" message and records the WM_HOTKEY identifiers it receives.
class Holder {
 public:
  Holder() : key_(AtomName(), FreedName(), kModifiers, kKey) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Holder::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HotKeyTestHolder";
    RegisterClassW(&wc);  // fails harmlessly once registered
    wnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
    SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Holder() {
    key_.Release();
    DestroyWindow(wnd_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  HWND Wnd() const noexcept { return wnd_; }
  st::THotKey& Key() noexcept { return key_; }
  void TakeIfFree() { key_.TakeIfFree(wnd_); }
  const std::vector<WPARAM>& HotKeys() const noexcept { return hotKeys_; }
  const std::vector<WPARAM>& FreedNews() const noexcept { return freedNews_; }

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Holder*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self && msg == WM_HOTKEY) self->hotKeys_.push_back(wParam);
    if (self && msg == self->key_.FreedMessage()) self->freedNews_.push_back(wParam);
    if (self && self->key_.HandleMessage(wnd, msg, wParam)) return 0;
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }

  HWND wnd_ = nullptr;
  st::THotKey key_;
  std::vector<WPARAM> hotKeys_;
  std::vector<WPARAM> freedNews_;
};

// The atom as THotKey::Id() gives it, zero-extended; 0 while there is none.
std::uint32_t FoundAtom() { return GlobalFindAtomA(AtomName().c_str()); }

// Whether another program could take the chord now; it is given back at once.
bool ChordFree() {
  if (!RegisterHotKey(nullptr, kOthersId, kModifiers, kKey)) return false;
  UnregisterHotKey(nullptr, kOthersId);
  return true;
}

// A process of the test's own that stands for a holder on its way out; ended at the
// latest when this goes.
class SuspendedProcess {
 public:
  SuspendedProcess() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --gtest_list_tests";
    STARTUPINFOW si{sizeof si};
    if (CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       nullptr, &si, &pi_)) {
      CloseHandle(pi_.hThread);
    }
  }
  ~SuspendedProcess() {
    End();
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
  }
  SuspendedProcess(const SuspendedProcess&) = delete;
  SuspendedProcess& operator=(const SuspendedProcess&) = delete;

  DWORD Id() const noexcept { return pi_.dwProcessId; }
  void End() {
    if (!pi_.hProcess) return;
    TerminateProcess(pi_.hProcess, 0);
    WaitForSingleObject(pi_.hProcess, 5000);
  }

 private:
  PROCESS_INFORMATION pi_{};
};

class HotKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FoundAtom(), 0u) << "an earlier test left the atom";
    ASSERT_TRUE(ChordFree()) << "the chord is taken before the test";
  }
  void TearDown() override {
    // Whatever a failed check left behind, the next test starts from nothing.
    UnregisterHotKey(nullptr, kOthersId);
    while (const std::uint32_t atom = FoundAtom()) {
      if (GlobalDeleteAtom(static_cast<ATOM>(atom)) != 0) break;
    }
  }
};

TEST_F(HotKeyTest, RegistersTheChordUnderANewGlobalAtomThatWmHotKeyCarries) {
  Holder holder;
  holder.TakeIfFree();
  const std::uint32_t atom = FoundAtom();
  ASSERT_NE(atom, 0u) << "no global atom of that name";
  EXPECT_EQ(holder.Key().Id(), atom);
  EXPECT_FALSE(ChordFree());

  desktop::PressKeys({VK_CONTROL, VK_MENU, VK_SHIFT, kKey});
  EXPECT_TRUE(desktop::WaitUntil([&] { return !holder.HotKeys().empty(); }, 3s));
  for (const WPARAM id : holder.HotKeys()) EXPECT_EQ(id, atom);
}

TEST_F(HotKeyTest, ASecondHolderWaitsWhileTheFirstHoldsAndTakesTheKeyWhenItIsLetGo) {
  Holder first, second;
  first.TakeIfFree();
  const std::uint32_t atom = FoundAtom();
  ASSERT_NE(atom, 0u);
  second.TakeIfFree();
  EXPECT_EQ(second.Key().Id(), 0u);
  EXPECT_EQ(first.Key().Id(), atom);

  first.Key().Release();
  // The first one's reference was the only one: the second added none of its own.
  EXPECT_EQ(FoundAtom(), 0u);
  EXPECT_EQ(first.Key().Id(), 0u);
  ASSERT_TRUE(desktop::WaitUntil([&] { return !second.FreedNews().empty(); }, 3s))
      << "no holder heard that the key is free";
  EXPECT_EQ(second.FreedNews().front(), 0u) << "the key was announced as not yet free";
  const std::uint32_t taken = FoundAtom();
  ASSERT_NE(taken, 0u);
  EXPECT_EQ(second.Key().Id(), taken);
  EXPECT_FALSE(ChordFree());

  second.Key().Release();
  EXPECT_EQ(FoundAtom(), 0u);
  EXPECT_TRUE(ChordFree());
}

TEST_F(HotKeyTest, OnceReleasedAHolderNeverTakesTheKeyAgain) {
  Holder holder;
  holder.TakeIfFree();
  ASSERT_NE(holder.Key().Id(), 0u);
  holder.Key().Release();
  ASSERT_TRUE(ChordFree());
  ASSERT_EQ(FoundAtom(), 0u);

  holder.TakeIfFree();
  EXPECT_EQ(holder.Key().Id(), 0u);
  EXPECT_EQ(FoundAtom(), 0u);
  EXPECT_TRUE(ChordFree());
  // Nor when told that the key is free, its own news included.
  desktop::Pump(200ms);
  PostMessageW(holder.Wnd(), holder.Key().FreedMessage(), 0, 0);
  desktop::Pump(200ms);
  EXPECT_EQ(holder.Key().Id(), 0u);
  EXPECT_TRUE(ChordFree());
}

// A holder that died without giving its atom back leaves it; the key is free.
TEST_F(HotKeyTest, AnAtomLeftByAnotherHolderIsTakenOverWithAReferenceOfItsOwn) {
  const ATOM left = GlobalAddAtomA(AtomName().c_str());
  const std::uint32_t leftId = left;
  ASSERT_NE(left, 0);
  {
    Holder holder;
    holder.TakeIfFree();
    EXPECT_EQ(holder.Key().Id(), leftId);
    EXPECT_FALSE(ChordFree());
    holder.Key().Release();
    EXPECT_TRUE(ChordFree());
    // It gave back its own reference, never the one left behind.
    EXPECT_EQ(FoundAtom(), leftId);
  }
  EXPECT_EQ(GlobalDeleteAtom(left), 0);
  EXPECT_EQ(FoundAtom(), 0u) << "the holder took a reference it never gave back";
}

// Another program has the chord itself: the holder keeps the atom it added and asks
// for the key again when told to.
TEST_F(HotKeyTest, AKeyHeldByAnotherProgramIsTakenAtTheNextAskOnceFree) {
  ASSERT_TRUE(RegisterHotKey(nullptr, kOthersId, kModifiers, kKey));
  Holder holder;
  holder.TakeIfFree();
  const std::uint32_t atom = FoundAtom();
  ASSERT_NE(atom, 0u);
  EXPECT_EQ(holder.Key().Id(), atom);

  holder.TakeIfFree();
  EXPECT_EQ(FoundAtom(), atom);

  ASSERT_TRUE(UnregisterHotKey(nullptr, kOthersId));
  holder.TakeIfFree();
  EXPECT_FALSE(ChordFree()) << "the holder did not take the freed key";
  EXPECT_EQ(holder.Key().Id(), atom);
  EXPECT_EQ(FoundAtom(), atom);

  holder.Key().Release();
  EXPECT_EQ(FoundAtom(), 0u) << "more than one reference was added";
  EXPECT_TRUE(ChordFree());
}

// A holder that could not give the key back names its process: the chord comes free
// when that ends, and a holder told so takes it then, with no word from another holder.
TEST_F(HotKeyTest, ToldTheKeyComesFreeWithAProcessAHolderTakesItWhenThatEnds) {
  SuspendedProcess dying;
  ASSERT_NE(dying.Id(), 0u);

  // The dying holder's atom and chord, still registered.
  const ATOM theirs = GlobalAddAtomA(AtomName().c_str());
  ASSERT_TRUE(RegisterHotKey(nullptr, kOthersId, kModifiers, kKey));
  Holder holder;
  holder.TakeIfFree();
  EXPECT_EQ(holder.Key().Id(), 0u);

  // It gives back its atom and says the chord stays taken until its process ends.
  GlobalDeleteAtom(theirs);
  PostMessageW(HWND_BROADCAST, holder.Key().FreedMessage(), dying.Id(), 0);
  ASSERT_TRUE(desktop::WaitUntil([&] { return !holder.FreedNews().empty(); }, 3s));
  EXPECT_FALSE(ChordFree());
  UnregisterHotKey(nullptr, kOthersId);
  desktop::Pump(300ms);
  EXPECT_TRUE(ChordFree()) << "taken before the process ended";

  dying.End();
  EXPECT_TRUE(desktop::WaitUntil([] { return !ChordFree(); }, 3s))
      << "the end of the process went unheard";
  EXPECT_EQ(holder.Key().Id(), FoundAtom());
  // The second news is the wait's own, with no process named.
  EXPECT_EQ(holder.FreedNews(), (std::vector<WPARAM>{dying.Id(), 0}));
}

}  // namespace
