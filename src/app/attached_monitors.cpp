/*
 * Lists the attached monitors with a lasting id, a name and their areas. The system's enumeration
 * fills a list of handles, each is looked up for its device path, name and EDID, and the ids are
 * then chosen from all of them together. The result is put in numbering order last, and the other
 * functions work on that order.
 */
#include "attached_monitors.h"

#include <cstdint>
#include <string_view>

#include "app_bar.h"
#include "barrier.h"
#include "monitor_identity.h"
#include "rect.h"

using namespace st;

namespace {

struct Found {
  HMONITOR handle;
  MONITORINFOEXW info;
};

// An exception must not pass through the system's enumeration; FALSE ends it instead, keeping the
// monitors found so far.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) noexcept {
  return Barrier(
      [&] {
        Found found{monitor, {}};
        found.info.cbSize = sizeof found.info;
        // A monitor whose details cannot be read is left out and the enumeration goes on.
        if (GetMonitorInfoW(monitor, &found.info)) {
          reinterpret_cast<std::vector<Found>*>(lp)->push_back(found);
        }
        return TRUE;
      },
      [] { return FALSE; });
}

// The EDID the system keeps for the monitor's device: its path names the registry key,
// "\\?\DISPLAY#<model>#<instance>#{interface}".
std::optional<EdidIdentity> EdidOf(std::wstring_view devicePath) {
  constexpr std::wstring_view prefix = L"\\\\?\\";
  if (!devicePath.starts_with(prefix)) return std::nullopt;
  std::wstring instance(devicePath.substr(prefix.size()));
  // The last "#{" starts the interface class: "\\?\DISPLAY#ABC1234#5&1&0#{...}" becomes
  // "DISPLAY\ABC1234\5&1&0".
  const std::size_t interfaceClass = instance.rfind(L"#{");
  if (interfaceClass == std::wstring::npos) return std::nullopt;
  instance.resize(interfaceClass);
  for (wchar_t& c : instance) {
    if (c == L'#') c = L'\\';
  }
  const std::wstring key = L"SYSTEM\\CurrentControlSet\\Enum\\" + instance + L"\\Device Parameters";
  std::uint8_t edid[256];
  DWORD size = sizeof edid;
  // An EDID longer than the buffer fails the read too, and counts as none.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"EDID", RRF_RT_REG_BINARY, nullptr, edid,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return ParseEdid(std::span<const std::uint8_t>(edid, size));
}

}  // namespace

std::vector<AttachedMonitor> AttachedMonitors() {
  std::vector<Found> found;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&found));
  std::vector<MonitorFacts> facts;
  std::vector<AttachedMonitor> monitors;
  std::vector<Rect> bounds;
  std::size_t primary = 0;
  for (const Found& f : found) {
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    std::wstring path, name;
    if (EnumDisplayDevicesW(f.info.szDevice, 0, &device, EDD_GET_DEVICE_INTERFACE_NAME)) {
      path = device.DeviceID;
      name = device.DeviceString;
    }
    const bool isPrimary = (f.info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    // Taken before the push, so it is the index this monitor is about to get.
    if (isPrimary) primary = monitors.size();
    facts.push_back({EdidOf(path), path, FromRECT(f.info.rcMonitor)});
    bounds.push_back(FromRECT(f.info.rcMonitor));
    // The primary's overlay is the form's, which asks the shell for its own edges.
    monitors.push_back({{},
                        name.empty() ? std::wstring(f.info.szDevice) : name,
                        f.handle,
                        {FromRECT(f.info.rcMonitor), FromRECT(f.info.rcWork), isPrimary,
                         isPrimary ? AutoHideEdges{} : AutoHideEdgesOf(f.info.rcMonitor, false)}});
  }
  // facts, bounds and monitors grow together, one entry a turn, so an index means the same monitor
  // in each and in ids.
  const std::vector<std::string> ids = ChooseMonitorIdentities(facts);
  std::vector<AttachedMonitor> numbered;
  for (const std::size_t i : MonitorNumbering(bounds, primary)) {
    monitors[i].id = ids[i];
    numbered.push_back(std::move(monitors[i]));
  }
  return numbered;
}

std::vector<AttachedMonitor> TintedMonitors(bool allMonitors) {
  std::vector<AttachedMonitor> monitors = AttachedMonitors();
  // Keeps the primary because the numbering puts it first.
  if (!allMonitors && monitors.size() > 1) monitors.resize(1);
  return monitors;
}

std::optional<std::size_t> MonitorIndexAt(const std::vector<AttachedMonitor>& monitors, POINT at) {
  // Null off every monitor, which matches no entry; a monitor cut from the list gives none as
  // well.
  const HMONITOR under = MonitorFromPoint(at, MONITOR_DEFAULTTONULL);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].handle == under) return i;
  }
  return std::nullopt;
}
