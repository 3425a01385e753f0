#include "monitor_overlays.h"

#include <windows.h>

#include "app_bar.h"
#include "barrier.h"
#include "geometry.h"
#include "rect.h"

using namespace st;

namespace {

BOOL CALLBACK AddMonitorArea(HMONITOR monitor, HDC, LPRECT, LPARAM lp) noexcept {
  return Barrier(
      [&] {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        // The primary's overlay is the form's, which asks the shell for its own edges.
        reinterpret_cast<std::vector<MonitorArea>*>(lp)->push_back(
            {FromRECT(info.rcMonitor), FromRECT(info.rcWork), primary,
             primary ? AutoHideEdges{} : AutoHideEdgesOf(info.rcMonitor, false)});
        return TRUE;
      },
      [] { return FALSE; });
}

}  // namespace

void TMonitorOverlays::Fit(bool enabled) {
  std::vector<Rect> wanted;
  if (enabled) {
    std::vector<MonitorArea> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitorArea, reinterpret_cast<LPARAM>(&areas));
    wanted = SecondaryOverlayBounds(areas);
  }
  if (overlays_.size() > wanted.size()) overlays_.resize(wanted.size());
  while (overlays_.size() < wanted.size()) {
    overlays_.push_back(std::make_unique<TMonitorOverlay>(hideFromCapture_));
    overlays_.back()->Tint(color_, opacity_);
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const Rect& r = wanted[i];
    overlays_[i]->SetBounds(r.left, r.top, r.Width(), r.Height());
    // After a mode change the system may hand the window a fresh surface.
    if (overlays_[i]->HandleAllocated()) {
      RedrawWindow(overlays_[i]->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
  }
}

void TMonitorOverlays::Tint(TColor color, std::uint8_t opacity) {
  color_ = color;
  opacity_ = opacity;
  for (const auto& overlay : overlays_) overlay->Tint(color, opacity);
}

void TMonitorOverlays::Show(bool shown) {
  for (const auto& overlay : overlays_) {
    if (shown && !overlay->Visible()) {
      overlay->ShowWithoutActivation();
    } else if (!shown) {
      overlay->Hide();
    }
  }
}
