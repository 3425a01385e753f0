/*
 * Keeps the overlay windows in step with the attached monitors by rebuilding the list on each Fit.
 * Fit moves surviving overlays into a new list and creates the lacking ones; Tint and Show then
 * act on whatever that list holds. Fit gives a new overlay its bounds but neither colour nor
 * visibility, so both calls have to follow it.
 */
#include "monitor_overlays.h"

#include <windows.h>

#include <algorithm>

#include "geometry.h"
#include "settings_rules.h"

using namespace st;

void TMonitorOverlays::Fit(const std::vector<AttachedMonitor>& monitors, bool enabled) {
  std::vector<Entry> fitted;
  if (enabled) {
    for (const AttachedMonitor& monitor : monitors) {
      if (monitor.area.primary) continue;
      // An entry already moved out has a null overlay; testing for it keeps a repeated id from
      // taking the same overlay twice.
      const auto kept = std::find_if(overlays_.begin(), overlays_.end(), [&](const Entry& e) {
        return e.overlay && SameMonitorId(e.id, monitor.id);
      });
      Entry entry = kept != overlays_.end()
                        ? std::move(*kept)
                        : Entry{monitor.id, std::make_unique<TMonitorOverlay>(hideFromCapture_)};
      const Rect r = MonitorOverlayBounds(monitor.area);
      entry.overlay->SetBounds(r.left, r.top, r.Width(), r.Height());
      // After a mode change the system may hand the window a fresh surface.
      if (entry.overlay->HandleAllocated()) {
        RedrawWindow(entry.overlay->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      }
      fitted.push_back(std::move(entry));
    }
  }
  // Those of monitors gone are destroyed here.
  overlays_ = std::move(fitted);
}

void TMonitorOverlays::Tint(const MonitorTints& tints) {
  for (const Entry& entry : overlays_) {
    const st::Tint tint = tints.Of(entry.id);
    entry.overlay->Tint(OverlayPaintColorOfPicked(tint.color), tint.opacity);
  }
}

void TMonitorOverlays::Show(bool shown) {
  for (const Entry& entry : overlays_) {
    if (shown && !entry.overlay->Visible()) {
      entry.overlay->ShowWithoutActivation();
    } else if (!shown) {
      entry.overlay->Hide();
    }
  }
}
