#include "settings_store.h"

#include "exceptions.h"
#include "ini_file.h"
#include "program_files.h"
#include "settings_rules.h"

using namespace st;

TSettingsStore::TSettingsStore(std::string_view section) : section_(section) {}

void TSettingsStore::LoadSettings(TOverlaySettings& settings) {
  {
    TIniFile ini(GetIniFileName());
    const TColor stored = ini.ReadInteger(section_, kColorKey, kDefaultColor);
    const auto opacity = OpacityFromInteger(ini.ReadInteger(section_, kAlphaKey, kDefaultAlpha));
    hideFromCapture_ = SwitchOn(ini.ReadInteger(section_, kHideFromCaptureKey, kDefaultSwitch));
    allMonitors_ = SwitchOn(ini.ReadInteger(section_, kAllMonitorsKey, kDefaultSwitch));
    quickKeys_ = SwitchOn(ini.ReadInteger(section_, kQuickKeysKey, kDefaultSwitch));
    trayWheel_ = SwitchOn(ini.ReadInteger(section_, kTrayWheelKey, kDefaultSwitch));
    settings.Apply(DecodeOverlayColor(stored), opacity);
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

void TSettingsStore::SaveUnsaved(const TOverlaySettings& settings) {
  if (unsaved_) Save(settings);
}

// The decoded colour encodes back to exactly what was read, so a value the file held
// survives a load and a save byte for byte. Both keys go in one write of the file where
// it is: a program ended mid-save leaves the old values or the new ones, and the file
// stays the one the user keeps (a link stays a link).
void TSettingsStore::Save(const TOverlaySettings& settings) {
  TIniFile ini(GetIniFileName());
  ini.WriteIntegers(section_, {{kColorKey, EncodeOverlayColor(settings.Color())},
                               {kAlphaKey, settings.Opacity()}});
  unsaved_ = false;
}
