#pragma once
#include <string>

namespace st {

// The browser control renders in its oldest document mode unless the program is named
// in the per-user FEATURE_BROWSER_EMULATION key, which the engine reads when the
// process makes its first control. While a control exists, this program is named
// there with the newest mode, unless a value for it is already there.
//
// What this program added is recorded under a key of its own, so that it is told from
// a value the user set, which is never touched. Every running copy of a program of the
// same name holds a named kernel object open while it counts on the value, so the
// count of copies dies with them however they end; the last copy to end removes the
// value it finds recorded. A copy that was killed leaves the value and its record: the
// next copy takes them over and removes them when it ends.
class BrowserEmulation {
 public:
  // The program's own key under HKEY_CURRENT_USER, where the record is kept; set once,
  // before the first control. Without one, no value is added.
  static void SetRecordKey(std::wstring key);

  // Counted per control: the first adds the value, the last gives it back.
  static void ControlCreated() noexcept;
  static void ControlReleased() noexcept;
  // The process is ending before its controls are released (log-off, a crash): gives
  // the value back now, as the last control would.
  static void ProcessEnding() noexcept;

  // The mode asked for: edge mode of the newest engine, whatever the page declares.
  static constexpr unsigned long kNewestMode = 11001;
};

}  // namespace st
