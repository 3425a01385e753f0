#include "overlay_settings.h"

#include <utility>

#include "settings_rules.h"

TOverlaySettings::TOverlaySettings()
    : color_(st::DecodeOverlayColor(st::kDefaultColor)),
      opacity_(st::OpacityFromInteger(st::kDefaultAlpha)) {}

void TOverlaySettings::Apply(st::TColor color, std::uint8_t opacity) {
  color_ = color;
  opacity_ = opacity;
  for (const auto& observer : observers_) observer();
}

void TOverlaySettings::Subscribe(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
}
