/*
 * Answers two command-line questions about monitors from the saved settings and the monitors
 * attached now, without asking a running copy. Both functions build a fresh SavedSettings and
 * count through TintedMonitors' list from 1. A number that ListMonitors prints is therefore one
 * that UnknownMonitor accepts, as long as the attached monitors stay the same.
 */
#include "monitor_list_command.h"

#include <vector>

#include "app_strings.h"
#include "attached_monitors.h"
#include "command_line_report.h"
#include "monitor_list.h"
#include "overlay_settings.h"
#include "settings_store.h"

using namespace st;

namespace {

// What the running copy shows: every apply is saved as it is made.
struct SavedSettings {
  SavedSettings() { store.LoadSettings(settings); }
  TOverlaySettings settings;
  TSettingsStore store{kTitleGb2312};
};

}  // namespace

void ListMonitors() {
  const SavedSettings saved;
  const TOverlaySettings& settings = saved.settings;
  const TSettingsStore& store = saved.store;
  std::wstring text;
  std::size_t number = 0;
  for (const AttachedMonitor& monitor : TintedMonitors(store.AllMonitors())) {
    text += MonitorListLine({++number, monitor.area.primary, monitor.id, monitor.name,
                             monitor.area.monitor, settings.Tints().Of(monitor.id),
                             settings.Tints().IsApart(monitor.id)});
  }
  ShowCommandLineOutput(text);
}

std::optional<std::wstring> UnknownMonitor(const QuickRequest& request) {
  // Only the first step is looked at for a monitor; a request without one passes.
  if (request.empty() || request.front().action != QuickAction::Monitor) return std::nullopt;
  const unsigned which = request.front().value;
  if (which == kMonitorAll || which == kMonitorPrimary || which == kMonitorCursor) {
    return std::nullopt;
  }
  const std::size_t attached = TintedMonitors(SavedSettings().store.AllMonitors()).size();
  // With two monitors attached, 1 and 2 pass, while a 3 that gets this far earns the message.
  if (which >= 1 && which <= attached) return std::nullopt;
  return UnknownMonitorMessage(which, attached);
}
