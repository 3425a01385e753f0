#pragma once
#include <windows.h>

#include <functional>

#include "hot_keys.h"
#include "quick_request.h"
#include "save_throttle.h"
#include "settings_store.h"
#include "tinted_overlay.h"

// The overlay steered without its dialog: the quick keys' steps, written a few times a
// second at most, and requests from the command line, this copy's or another's.
class TQuickControl {
 public:
  // What it asks of the overlay beyond the tinted overlay's model.
  struct Overlay {
    std::function<HWND()> window;        // where its timer runs and its messages come
    std::function<bool()> holdsSettingsKey;
    std::function<void()> toggle;        // as the tray's double-click
    std::function<void()> close;         // as the tray menu's exit; run from the loop
  };

  TQuickControl(TTintedOverlay& tinted, TSettingsStore& store, Overlay overlay);

  // Ctrl+Alt+PageUp, Ctrl+Alt+PageDown and Ctrl+Alt+T, each through an atom of its own.
  void AddKeysTo(st::THotKeys& keys);
  // Darker (positive) or lighter by steps of the quick keys.
  void StepOpacityBy(int steps);
  // Its colours, opacities and steps as one apply, as the dialog's would; then its hides,
  // shows and toggles in order, and an exit last.
  void Apply(const st::QuickRequest& request);
  // The query and the request of another copy, and the step-save timer; true when msg
  // was one of them.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A step still waiting for its write is written now: the program is ending. At a
  // session's end no box can be answered, so a failure is given up.
  enum class IfItFails { Report, GiveUp };
  void SaveWaitingStep(IfItFails failure) noexcept;

 private:
  void SaveStepsWhenDue();
  void SaveNow();
  void ShowApplied();
  bool Receive(const COPYDATASTRUCT& data);

  TTintedOverlay& tinted_;
  TSettingsStore& store_;
  Overlay overlay_;
  UINT query_;
  st::SaveThrottle stepSaves_;
  bool stepSaveDue_ = false;
};
