#pragma once
#include <memory>
#include <string>
#include <vector>

#include "MonitorOverlay.h"
#include "attached_monitors.h"
#include "monitor_tints.h"

// The tint over every monitor but the primary: one overlay each, kept by the monitor's
// identity, placed by the primary overlay's rule, tinted as that monitor's settings say
// and shown exactly while the primary's is shown.
class TMonitorOverlays {
 public:
  // For the overlays made from now on.
  void SetHideFromCapture(bool hide) noexcept { hideFromCapture_ = hide; }
  // One overlay for each monitor of the list but the primary, or none when switched off:
  // a monitor still attached keeps its overlay wherever it went.
  void Fit(const std::vector<AttachedMonitor>& monitors, bool enabled);
  void Tint(const st::MonitorTints& tints);
  void Show(bool shown);
  void Clear() noexcept { overlays_.clear(); }

 private:
  struct Entry {
    std::string id;
    std::unique_ptr<TMonitorOverlay> overlay;
  };
  bool hideFromCapture_ = true;
  std::vector<Entry> overlays_;
};
