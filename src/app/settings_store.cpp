#include "settings_store.h"

#include <vector>

#include "decimal_text.h"
#include "exceptions.h"
#include "ini_file.h"
#include "program_files.h"
#include "settings_rules.h"

using namespace st;

namespace {

Tint ReadTint(const TIniFile& ini, std::string_view section) {
  return {DecodeOverlayColor(ini.ReadInteger(section, kColorKey, kDefaultColor)),
          OpacityFromInteger(ini.ReadInteger(section, kAlphaKey, kDefaultAlpha))};
}

bool IsMonitorSection(std::string_view name) {
  constexpr std::string_view prefix = kMonitorSectionPrefix;
  return name.size() > prefix.size() && SameMonitorId(name.substr(0, prefix.size()), prefix);
}

std::string MonitorSection(std::string_view id) { return kMonitorSectionPrefix + std::string(id); }

// A name is one line of the file whatever the system calls the monitor.
std::wstring OneLine(std::wstring name) {
  for (wchar_t& c : name) {
    if (c < L' ') c = L' ';
  }
  return name;
}

}  // namespace

TSettingsStore::TSettingsStore(std::string_view section) : section_(section) {}

void TSettingsStore::LoadSettings(TOverlaySettings& settings) {
  {
    TIniFile ini(GetIniFileName());
    hideFromCapture_ = SwitchOn(ini.ReadInteger(section_, kHideFromCaptureKey, kDefaultSwitch));
    allMonitors_ = SwitchOn(ini.ReadInteger(section_, kAllMonitorsKey, kDefaultSwitch));
    quickKeys_ = SwitchOn(ini.ReadInteger(section_, kQuickKeysKey, kDefaultSwitch));
    trayWheel_ = SwitchOn(ini.ReadInteger(section_, kTrayWheelKey, kDefaultSwitch));
    OwnTints own;
    for (const std::string& section : ini.ReadSectionNames()) {
      if (!IsMonitorSection(section)) continue;
      // The first section of a name is the one the system reads.
      own.try_emplace(section.substr(std::string_view(kMonitorSectionPrefix).size()),
                      OwnTint{{}, ReadTint(ini, section)});
    }
    settings.Load(ReadTint(ini, section_), std::move(own));
  }
  // From here on every change the user applies is kept.
  settings.Subscribe([this, &settings] {
    if (deferring_) {
      unsaved_ = true;
    } else {
      Save(settings);
    }
  });
}

void TSettingsStore::SaveUnsaved(TOverlaySettings& settings) {
  if (unsaved_) Save(settings);
}

// The decoded colour encodes back to exactly what was read, so a value the file held
// survives a load and a save byte for byte. Only what changed is written, all in one
// write of the file where it is: a program ended mid-save leaves the old values or the
// new ones, and the file stays the one the user keeps (a link stays a link).
void TSettingsStore::Save(TOverlaySettings& settings) {
  const auto& changes = settings.Changes();
  const MonitorTints& tints = settings.Tints();
  std::vector<TIniFile::Edit> edits;
  const auto addTint = [&](const std::string& section, Tint tint) {
    edits.push_back({section, kColorKey, DecimalText(EncodeOverlayColor(tint.color))});
    edits.push_back({section, kAlphaKey, DecimalText(tint.opacity)});
  };
  if (changes.shared) addTint(section_, tints.Shared());
  for (const std::string& id : changes.removed) edits.push_back({MonitorSection(id), {}, {}});
  for (const std::string& id : changes.apart) {
    const auto own = tints.Own().find(id);
    if (own == tints.Own().end()) continue;
    addTint(MonitorSection(id), own->second.tint);
    if (!own->second.name.empty()) {
      edits.push_back({MonitorSection(id), kMonitorNameKey, OneLine(own->second.name)});
    }
  }
  if (!edits.empty()) TIniFile(GetIniFileName()).Write(edits);
  settings.Saved();
  unsaved_ = false;
}
