#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "window_base.h"

namespace st {

// A timer on a hidden message-only window of its own, so that its identifier cannot meet
// another owner's on a shared window. Its ticks run onTick on the thread that made it,
// inside that window's barrier.
class TWindowTimer {
 public:
  // name: the window's caption, so that the timer can be told apart from outside.
  // Raises when the system gives no window.
  TWindowTimer(std::wstring name, std::function<void()> onTick);
  ~TWindowTimer();

  // Ticks every ms from now on, replacing an earlier count; false when the system has
  // no timer left.
  bool Start(UINT ms) noexcept;
  void Stop() noexcept;
  bool Running() const noexcept { return running_; }

 private:
  class Window : public TWindowBase {
   public:
    explicit Window(TWindowTimer& timer);

   protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

   private:
    TWindowTimer& timer_;
  };

  std::wstring name_;
  std::function<void()> onTick_;
  bool running_ = false;
  Window window_;
};

}  // namespace st
