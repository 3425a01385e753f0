#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "driver.h"

namespace e2e {
namespace {

// Counts the saves of the settings file in a folder while it lives: each save is one
// write over the file, which the system reports as a change of it. A save that would
// shorten the file also sets its end, a second change, so the values a test steps
// through keep one length.
class SaveCounter {
 public:
  explicit SaveCounter(const std::wstring& folder)
      : dir_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
        changed_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (dir_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot watch the program's folder");
    Arm();
    watcher_ = std::thread([this] { Watch(); });
  }
  ~SaveCounter() {
    SetEvent(stop_);
    watcher_.join();
    CancelIo(dir_);
    CloseHandle(dir_);
    CloseHandle(changed_);
    CloseHandle(stop_);
  }
  SaveCounter(const SaveCounter&) = delete;
  SaveCounter& operator=(const SaveCounter&) = delete;

  int Saves() const { return saves_; }

 private:
  void Arm() {
    OVERLAPPED fresh{};
    overlapped_ = fresh;
    overlapped_.hEvent = changed_;
    ReadDirectoryChangesW(dir_, buffer_, sizeof buffer_, FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE, nullptr,
                          &overlapped_, nullptr);
  }
  void Watch() {
    const HANDLE events[] = {changed_, stop_};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
      DWORD bytes = 0;
      GetOverlappedResult(dir_, &overlapped_, &bytes, FALSE);
      ResetEvent(changed_);
      for (DWORD at = 0; bytes != 0;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
        const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (info->Action == FILE_ACTION_MODIFIED && _wcsicmp(name.c_str(), L"ScreenTint.ini") == 0) {
          ++saves_;
        }
        if (info->NextEntryOffset == 0) break;
        at += info->NextEntryOffset;
      }
      Arm();
    }
  }

  HANDLE dir_;
  HANDLE changed_;
  HANDLE stop_;
  OVERLAPPED overlapped_{};
  alignas(DWORD) BYTE buffer_[16384];
  std::atomic<int> saves_{0};
  std::thread watcher_;
};

// 50 presses in 2 s, as the system delivers each: a WM_HOTKEY naming the key's atom.
// Darker and lighter in turn, then darker twice, so that the last value, 159, is one the
// burst reaches only at its end. (Injected key chords this fast can end a Wine program
// with an X error whether or not it holds the keys, so the presses are the messages.)
// Returns how long the presses took.
Ms Burst(HWND overlay) {
  const ATOM darker = GlobalFindAtomA("ScreenTintDarkerHotKey");
  const ATOM lighter = GlobalFindAtomA("ScreenTintLighterHotKey");
  const ULONGLONG start = GetTickCount64();
  for (int i = 0; i < 50; ++i) {
    const bool down = i < 48 && i % 2 == 1;
    PostMessageW(overlay, WM_HOTKEY, down ? lighter : darker,
                 MAKELPARAM(MOD_CONTROL | MOD_ALT, down ? VK_NEXT : VK_PRIOR));
    Sleep(40);
  }
  return Ms(GetTickCount64() - start);
}

TEST(QuickSaves, ABurstOf50PressesIsSavedAFewTimesASecondAndEndsWithTheLastValue) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(GlobalFindAtomA("ScreenTintDarkerHotKey"), 0);
  const SaveCounter counter(app.Folder());
  const Ms took = Burst(overlay);
  EXPECT_LE(took, 2500ms) << "the burst itself was slow";
  EXPECT_TRUE(WaitUntil([&] { return app.OverlayAlpha() == 159; }, 5s)) << app.OverlayAlpha();
  EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(app.IniPath()) == settings_file::Bytes("10", "159"); }, 3s))
      << ReadFileBytes(app.IniPath());
  Pump(1s);
  const int saves = counter.Saves();
  std::printf("settings saves for 50 presses in %lld ms: %d\n", static_cast<long long>(took.count()), saves);
  EXPECT_GE(saves, 2);
  EXPECT_LE(saves, 15);
}

// A kill right after the last press finds the file whole: both keys and a value the
// burst passed through, never a half-written line.
TEST(QuickSaves, AKillRightAfterABurstLeavesACompleteFile) {
  Program app({.ini = settings_file::Bytes("10", "127")});
  const HWND overlay = app.WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  Burst(overlay);
  app.Kill();
  hotkey::ForgetAtomOfKilledCopies();
  const std::string file = ReadFileBytes(app.IniPath());
  bool whole = false;
  for (const char* av : {"127", "143", "159"}) whole = whole || file == settings_file::Bytes("10", av);
  EXPECT_TRUE(whole) << file;
}

}  // namespace
}  // namespace e2e
