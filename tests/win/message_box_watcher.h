#pragma once
// Watches for a message box of this process from a second thread, records its caption
// and text and presses OK, so that code which reports to the user can run in a test.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "window_search.h"

namespace testing_support {

struct SeenBox {
  std::wstring caption;
  std::wstring text;
};

class MessageBoxWatcher {
 public:
  MessageBoxWatcher() : thread_([this] { Run(); }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  std::vector<SeenBox> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Answer(HWND wnd) {
    wchar_t caption[256] = {}, text[1024] = {};
    GetWindowTextW(wnd, caption, 256);
    GetDlgItemTextW(wnd, 0xFFFF, text, 1024);  // the message box's static text
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({caption, text});
    }
    PostMessageW(wnd, WM_COMMAND, IDOK, 0);
  }
  void Run() {
    while (!stop_) {
      // A handle that is gone may be given to a later box, which must count again.
      std::erase_if(handled_, [](HWND w) { return !IsWindow(w); });
      const auto boxes = desktop::TopWindows([](HWND w) {
        return desktop::ProcessOf(w) == GetCurrentProcessId() && IsWindowVisible(w) &&
               desktop::ClassName(w) == L"#32770";
      });
      // A box stays up for a moment after OK is posted: it counts once, however many
      // rounds still see it.
      for (HWND box : boxes) {
        if (handled_.insert(box).second) Answer(box);
      }
      Sleep(50);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<SeenBox> seen_;
  std::set<HWND> handled_;  // the watching thread's own
  std::thread thread_;
};

}  // namespace testing_support
