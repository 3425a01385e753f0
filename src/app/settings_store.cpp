#include "settings_store.h"

#include "ini_file.h"
#include "program_files.h"
#include "settings_rules.h"

using namespace st;

TSettingsStore::TSettingsStore(std::string_view section) : section_(section) {}

std::wstring TSettingsStore::GetIniFileName() { return SettingsFilePath(); }

void TSettingsStore::LoadSettings(TOverlaySettings& settings) {
  {
    TIniFile ini(GetIniFileName());
    const TColor stored = ini.ReadInteger(section_, kColorKey, kDefaultColor);
    const auto opacity = OpacityFromInteger(ini.ReadInteger(section_, kAlphaKey, kDefaultAlpha));
    hideFromCapture_ = SwitchOn(ini.ReadInteger(section_, kHideFromCaptureKey, kDefaultSwitch));
    allMonitors_ = SwitchOn(ini.ReadInteger(section_, kAllMonitorsKey, kDefaultSwitch));
    settings.Apply(DecodeOverlayColor(stored), opacity);
  }
  // From here on every change the user applies is kept.
  settings.Subscribe([this, &settings] { Save(settings); });
}

// The decoded colour encodes back to exactly what was read, so a value the file held
// survives a load and a save byte for byte.
void TSettingsStore::Save(const TOverlaySettings& settings) const {
  TIniFile ini(GetIniFileName());
  ini.WriteInteger(section_, kColorKey, EncodeOverlayColor(settings.Color()));
  ini.WriteInteger(section_, kAlphaKey, settings.Opacity());
}
