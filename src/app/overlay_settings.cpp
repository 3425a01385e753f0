/*
 * Holds the tints and tells observers of each change. The methods that change a tint update tints_
 * first and call Changed last, so observers read the new values. Apply and StepEach work on
 * attached_, which therefore has to be set before them.
 */
#include "overlay_settings.h"

#include <utility>

#include "settings_rules.h"

TOverlaySettings::TOverlaySettings()
    : tints_(
          {st::DecodeOverlayColor(st::kDefaultColor), st::OpacityFromInteger(st::kDefaultAlpha)}) {}

void TOverlaySettings::Apply(st::TColor color, std::uint8_t opacity) {
  tints_.SetShared({color, opacity}, attached_);
  Changed();
}

void TOverlaySettings::ApplyApart(const std::string& id, std::wstring name, st::Tint tint) {
  tints_.SetApart(id, std::move(name), tint);
  Changed();
}

void TOverlaySettings::StepEach(const st::MonitorTints::OpacityStep& step) {
  tints_.StepOpacities(step, attached_);
  Changed();
}

void TOverlaySettings::Load(st::Tint shared, st::OwnTints own) {
  tints_.Load(shared, std::move(own));
  Changed();
}

void TOverlaySettings::Changed() {
  // An observer must not call Subscribe from here: growing the vector would invalidate this loop.
  for (const auto& observer : observers_) observer();
}

void TOverlaySettings::Subscribe(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
}
