#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "color.h"
#include "monitor_tints.h"

// The overlay's settings in the terms the user picks them: a colour of the grid and an
// opacity, shared by every monitor but those the user set apart. Whoever shows or keeps
// them follows this model rather than each other.
class TOverlaySettings {
 public:
  TOverlaySettings();

  // The shared tint.
  st::TColor Color() const noexcept { return tints_.Shared().color; }
  std::uint8_t Opacity() const noexcept { return tints_.Shared().opacity; }
  const st::MonitorTints& Tints() const noexcept { return tints_; }
  // The monitors attached now, by identity: "every monitor" means these.
  void SetAttached(std::vector<std::string> ids) { attached_ = std::move(ids); }
  const std::vector<std::string>& Attached() const noexcept { return attached_; }

  // Each of these takes its values and tells each observer, in the order they came, also
  // when nothing changed: an apply is saved even so. An observer that throws leaves the
  // values taken and the later observers untold, and the exception reaches the caller.
  //
  // The shared tint, on every attached monitor: those set apart give up their own.
  void Apply(st::TColor color, std::uint8_t opacity);
  // One monitor apart, with its own tint.
  void ApplyApart(const std::string& id, std::wstring name, st::Tint tint);
  // Every attached monitor's opacity, each from its own.
  void StepEach(const st::MonitorTints::OpacityStep& step);
  // What the settings file holds, at start.
  void Load(st::Tint shared, st::OwnTints own);

  // What a save must write, and that it was written.
  const st::MonitorTints::Unsaved& Changes() const noexcept { return tints_.Changes(); }
  void Saved() noexcept { tints_.Saved(); }

  // An observer lives as long as the model; both belong to the overlay form.
  void Subscribe(std::function<void()> observer);

 private:
  void Changed();

  st::MonitorTints tints_;
  std::vector<std::string> attached_;
  std::vector<std::function<void()>> observers_;
};
