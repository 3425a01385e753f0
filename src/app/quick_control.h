#pragma once
#include <windows.h>

#include <cstddef>
#include <exception>
#include <optional>

#include "quick_request.h"
#include "save_throttle.h"
#include "settings_store.h"
#include "tinted_overlay.h"
#include "window_timer.h"

// What the quick control asks of the overlay beyond the dialog's needs, and its one way
// to an open dialog.
class TSteeredOverlay : public TTintedOverlay {
 public:
  // The overlay's window, shown or not.
  virtual HWND TintWindow() const noexcept = 0;
  // Started minimised and not shown since: what a value applied brings back.
  virtual bool WaitsToBeShown() const noexcept = 0;
  // Whether this copy holds Ctrl+Alt+R, which a copy with a request asks.
  virtual bool HoldsSettingsKey() const noexcept = 0;
  // Hides or shows the tint, as the tray's double-click.
  virtual void ToggleTint() noexcept = 0;
  // As the tray menu's exit; called from the loop.
  virtual void CloseProgram() = 0;
  // A settings dialog that is open shows what the change touched.
  virtual void DialogFollows(SettingsChange change) = 0;

 protected:
  ~TSteeredOverlay() = default;
};

// The overlay steered without its dialog: the quick keys' steps, written a few times a
// second at most, and requests from the command line, this copy's or another's.
class TQuickControl {
 public:
  TQuickControl(TSteeredOverlay& overlay, TSettingsStore& store);

  // Every monitor darker (positive) or lighter by steps of the quick keys, each from
  // its own opacity.
  void StepOpacityBy(int steps);
  // The same for the monitor under the pointer alone.
  void StepOpacityHereBy(int steps);
  // Whether the request names a monitor that is attached, if it names one.
  bool CanApply(const st::QuickRequest& request) const;
  // Its colours, opacities and steps as one apply, as the dialog's would; then its hides,
  // shows and toggles in order, and an exit last. A save the system refused stops none
  // of that: it is handed back for the caller to report, else null.
  std::exception_ptr Apply(const st::QuickRequest& request);
  // The query and the request (WM_COPYDATA) of another copy; true when msg was one of them.
  bool HandleMessage(UINT msg, LPARAM lParam, LRESULT& result);
  // A step still waiting for its write is written now: the program is ending. At a
  // session's end no box can be answered, so a failure is given up.
  enum class IfItFails { Report, GiveUp };
  void SaveWaitingStep(IfItFails failure) noexcept;

 private:
  void SaveStepsWhenDue();
  // The monitor the request's first step names, as an index into the overlay's list;
  // none for every monitor. False when it names none attached.
  bool Target(const st::QuickRequest& request, std::optional<std::size_t>& target) const;
  // That monitor set apart with the tint; with one monitor attached, the shared tint.
  void ApplyTo(std::optional<std::size_t> monitor, st::Tint tint);
  void SaveNow();
  void ShowApplied(SettingsChange change);
  // What the other copy is answered (kRequestApplied and its kin).
  LRESULT Receive(const COPYDATASTRUCT& data);

  TSteeredOverlay& overlay_;
  TSettingsStore& store_;
  UINT query_;
  st::SaveThrottle stepSaves_;
  // Its own window's timer: no other owner's identifier can meet it.
  st::TWindowTimer stepSave_;
};
