#pragma once

namespace st {

// The browser control renders in its oldest document mode unless the program is named
// in the per-user FEATURE_BROWSER_EMULATION key, which the engine reads when the
// process makes its first control. While a control exists, this program is named
// there with the newest mode, unless a value for it is already there: that one,
// whoever set it, is kept and used. A value added here is removed when the last
// control goes, so nothing of it outlasts the program.
class BrowserEmulation {
 public:
  // Counted per control: the first adds the value, the last removes it.
  static void ControlCreated() noexcept;
  static void ControlReleased() noexcept;

  // The mode asked for: edge mode of the newest engine, whatever the page declares.
  static constexpr unsigned long kNewestMode = 11001;
};

}  // namespace st
