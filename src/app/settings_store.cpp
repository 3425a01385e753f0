#include "settings_store.h"

#include <windows.h>

#include "exceptions.h"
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
    quickKeys_ = SwitchOn(ini.ReadInteger(section_, kQuickKeysKey, kDefaultSwitch));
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
// survives a load and a save byte for byte. The system rewrites a profile file from its
// start: the changes go into a copy beside it, which then takes the file's place at
// once, so a program ended mid-save leaves the old file or the new one, never a
// truncated one.
void TSettingsStore::Save(const TOverlaySettings& settings) {
  const std::wstring path = GetIniFileName();
  const std::wstring draft = path + L".saving";
  const auto refused = [&] {
    DeleteFileW(draft.c_str());
    return Exception(FormatMessageText(L"Unable to write to %s", path));
  };
  if (!CopyFileW(path.c_str(), draft.c_str(), FALSE) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    throw refused();
  }
  try {
    TIniFile ini(draft);
    ini.WriteInteger(section_, kColorKey, EncodeOverlayColor(settings.Color()));
    ini.WriteInteger(section_, kAlphaKey, settings.Opacity());
  } catch (const Exception&) {
    throw refused();
  }
  if (!MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw refused();
  }
  unsaved_ = false;
}
