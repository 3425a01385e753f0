#pragma once

namespace st {

// A mouse wheel's turns as whole notches. A fine wheel reports parts of a notch, which
// add up until a whole one is turned; turning back takes them away again. Away from
// the user is positive, as the system reports it.
class WheelNotches {
 public:
  // The system's delta of one notch (WHEEL_DELTA).
  static constexpr int kNotch = 120;

  // The whole notches this delta completes; what is left of a notch waits for the next.
  int Turned(int delta) noexcept;
  // Drops a part of a notch, as when the pointer leaves.
  void Reset() noexcept { partial_ = 0; }

 private:
  int partial_ = 0;
};

}  // namespace st
