#pragma once
#include <string>
#include <string_view>

#include "overlay_settings.h"

// The settings file beside the program, for the settings model: what the file holds is
// applied once, at start, and from then on every apply is written back. Loading never
// writes. The hand-written switches are read with the colour and opacity.
class TSettingsStore {
 public:
  explicit TSettingsStore(std::string_view section);

  // Applies the file's colour and opacity to the model, then follows it.
  void LoadSettings(TOverlaySettings& settings);
  // The colour as the file stores it (with its offset), and the opacity.
  void Save(const TOverlaySettings& settings) const;

  bool HideFromCapture() const noexcept { return hideFromCapture_; }
  bool AllMonitors() const noexcept { return allMonitors_; }

 private:
  static std::wstring GetIniFileName();

  std::string section_;
  bool hideFromCapture_ = true;
  bool allMonitors_ = true;
};
