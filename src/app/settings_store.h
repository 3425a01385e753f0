#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "overlay_settings.h"

// The settings file beside the program, for the settings model: what the file holds is
// applied once, at start, and from then on every apply is written back. Loading never
// writes. The hand-written switches are read with the colour and opacity.
class TSettingsStore {
 public:
  explicit TSettingsStore(std::string_view section);

  // Applies the file's tints to the model, then follows it.
  void LoadSettings(TOverlaySettings& settings);
  // What changed since the last save: the colour as the file stores it (with its
  // offset) and the opacity, in the title section or a monitor's own.
  void Save(TOverlaySettings& settings);

  bool HideFromCapture() const noexcept { return hideFromCapture_; }
  bool AllMonitors() const noexcept { return allMonitors_; }
  bool QuickKeys() const noexcept { return quickKeys_; }
  bool TrayWheel() const noexcept { return trayWheel_; }

  // While one lives, applies are not written but remembered; SaveUnsaved writes them.
  class Deferral {
   public:
    explicit Deferral(TSettingsStore& store)
        : store_(store), wasDeferring_(std::exchange(store.deferring_, true)) {}
    ~Deferral() { store_.deferring_ = wasDeferring_; }
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;

   private:
    TSettingsStore& store_;
    bool wasDeferring_;
  };
  void SaveUnsaved(TOverlaySettings& settings);

 private:
  std::string section_;
  bool hideFromCapture_ = true;
  bool allMonitors_ = true;
  bool quickKeys_ = true;
  bool trayWheel_ = true;
  bool deferring_ = false;
  // Applied while deferring and not written since; a save that failed is not retried
  // until the next apply, which writes what it left as well.
  bool unsaved_ = false;
};
