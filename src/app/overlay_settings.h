#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "color.h"

// The overlay's two settings in the terms the user picks them: a colour of the grid and
// an opacity. Whoever shows or keeps them follows this model rather than each other.
class TOverlaySettings {
 public:
  TOverlaySettings();

  st::TColor Color() const noexcept { return color_; }
  std::uint8_t Opacity() const noexcept { return opacity_; }

  // Takes both and tells each observer, in the order they came, also when nothing
  // changed: an apply is saved even so. An observer that throws leaves the values
  // taken and the later observers untold, and the exception reaches the caller.
  void Apply(st::TColor color, std::uint8_t opacity);

  // An observer lives as long as the model; both belong to the overlay form.
  void Subscribe(std::function<void()> observer);

 private:
  st::TColor color_;
  std::uint8_t opacity_;
  std::vector<std::function<void()>> observers_;
};
