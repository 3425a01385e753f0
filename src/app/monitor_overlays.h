#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "MonitorOverlay.h"
#include "color.h"

// The tint over every monitor but the primary: one overlay each, placed by the primary
// overlay's rule, tinted as it is and shown exactly while it is shown.
class TMonitorOverlays {
 public:
  // For the overlays made from now on.
  void SetHideFromCapture(bool hide) noexcept { hideFromCapture_ = hide; }
  // One overlay for each monitor but the primary now, or none when switched off.
  void Fit(bool enabled);
  void Tint(st::TColor color, std::uint8_t opacity);
  void Show(bool shown);
  void Clear() noexcept { overlays_.clear(); }

 private:
  bool hideFromCapture_ = true;
  st::TColor color_ = 0;
  std::uint8_t opacity_ = 0;
  std::vector<std::unique_ptr<TMonitorOverlay>> overlays_;
};
