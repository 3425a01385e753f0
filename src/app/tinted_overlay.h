#pragma once
#include <windows.h>

#include "overlay_settings.h"

// What the settings dialog needs of the overlay it adjusts, and no more.
class TTintedOverlay {
 public:
  virtual TOverlaySettings& Settings() noexcept = 0;
  // The overlay's window while it is shown and not minimised; otherwise null.
  virtual HWND ShownWindow() const noexcept = 0;
  // Back to the screen's top left, and shown again if it was minimised.
  virtual void BringBack() = 0;

 protected:
  ~TTintedOverlay() = default;
};
