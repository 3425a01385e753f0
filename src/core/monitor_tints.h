#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "color.h"

namespace st {

// A colour the user picked and an opacity.
struct Tint {
  TColor color = 0;
  std::uint8_t opacity = 0;
  friend bool operator==(const Tint&, const Tint&) = default;
};

// A monitor set apart: its own tint, and its name for a person reading the file.
struct OwnTint {
  std::wstring name;
  Tint tint;
  friend bool operator==(const OwnTint&, const OwnTint&) = default;
};

// Monitor identities name settings file sections, which match ignoring ASCII case.
struct MonitorIdLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
inline bool SameMonitorId(std::string_view a, std::string_view b) noexcept {
  return !MonitorIdLess()(a, b) && !MonitorIdLess()(b, a);
}
using MonitorIdSet = std::set<std::string, MonitorIdLess>;
using OwnTints = std::map<std::string, OwnTint, MonitorIdLess>;

// The shared tint, which every monitor shows unless the user set it apart, and the
// monitors set apart, attached or not: a monitor unplugged keeps its tint for its return.
// What changed since the last save is remembered, so that a save writes that alone.
class MonitorTints {
 public:
  explicit MonitorTints(Tint shared) : shared_(shared) {}

  const Tint& Shared() const noexcept { return shared_; }
  const OwnTints& Own() const noexcept { return own_; }
  // The tint a monitor shows.
  Tint Of(std::string_view id) const;
  bool IsApart(std::string_view id) const { return own_.contains(id); }

  // What the file held; nothing is left to save.
  void Load(Tint shared, OwnTints own);
  // The shared tint, which the monitors named take, each giving up its own.
  void SetShared(Tint shared, std::span<const std::string> monitors);
  // That monitor apart, with its tint.
  void SetApart(const std::string& id, std::wstring name, Tint tint);
  // The shared tint's opacity and each named monitor's own, each from where it is.
  using OpacityStep = std::function<std::uint8_t(std::uint8_t)>;
  void StepOpacities(const OpacityStep& step, std::span<const std::string> monitors);

  struct Unsaved {
    bool shared = false;
    MonitorIdSet apart;    // sections to write
    MonitorIdSet removed;  // sections to remove
    bool Any() const noexcept { return shared || !apart.empty() || !removed.empty(); }
  };
  const Unsaved& Changes() const noexcept { return unsaved_; }
  void Saved() noexcept { unsaved_ = {}; }

 private:
  Tint shared_;
  OwnTints own_;
  Unsaved unsaved_;
};

}  // namespace st
