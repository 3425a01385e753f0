#pragma once
#include <windows.h>

#include <vector>

#include "attached_monitors.h"

#include "overlay_settings.h"

// Which of the two settings a change touched: an open dialog shows those anew and keeps
// what the user picked of the rest.
struct SettingsChange {
  bool color = false;
  bool opacity = false;
};

// What the settings dialog needs of the overlay it adjusts, and no more.
class TTintedOverlay {
 public:
  virtual TOverlaySettings& Settings() noexcept = 0;
  // The overlay's window while it is shown and not minimised; otherwise null.
  virtual HWND ShownWindow() const noexcept = 0;
  // Back to the screen's top left, and shown again if it was minimised.
  virtual void BringBack() = 0;
  // The monitors the tint lies over now, numbered as the command line numbers them.
  virtual const std::vector<AttachedMonitor>& Monitors() const noexcept = 0;

 protected:
  ~TTintedOverlay() = default;
};
