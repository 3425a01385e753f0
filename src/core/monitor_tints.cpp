/*
 * Holds the shared tint and the map of monitors set apart, and notes with each edit what a save
 * has to write or remove. Load replaces both and empties that record. SetShared and SetApart move
 * an identity between the removed and apart sets, so it is not in both at once.
 */
#include "monitor_tints.h"

#include <algorithm>
#include <utility>

namespace st {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Identities that differ only in ASCII case are equivalent here, so "Mon1" finds the entry stored
// as "MON1".
bool MonitorIdLess::operator()(std::string_view a, std::string_view b) const noexcept {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

Tint MonitorTints::Of(std::string_view id) const {
  const auto own = own_.find(id);
  return own == own_.end() ? shared_ : own->second.tint;
}

void MonitorTints::Load(Tint shared, OwnTints own) {
  shared_ = shared;
  own_ = std::move(own);
  unsaved_ = {};
}

void MonitorTints::SetShared(Tint shared, std::span<const std::string> monitors) {
  shared_ = shared;
  unsaved_.shared = true;
  for (const std::string& id : monitors) {
    const auto own = own_.find(id);
    if (own == own_.end()) continue;
    // As the file spells it.
    unsaved_.apart.erase(own->first);
    unsaved_.removed.insert(own->first);
    // Goes last, because the two lines above still read the key inside this map node.
    own_.erase(own);
  }
}

void MonitorTints::SetApart(const std::string& id, std::wstring name, Tint tint) {
  // An entry already there keeps its key's first spelling; only the name and tint are replaced.
  own_.insert_or_assign(id, OwnTint{std::move(name), tint});
  unsaved_.removed.erase(id);
  unsaved_.apart.insert(id);
}

void MonitorTints::StepOpacities(const OpacityStep& step, std::span<const std::string> monitors) {
  shared_.opacity = step(shared_.opacity);
  unsaved_.shared = true;
  for (const std::string& id : monitors) {
    const auto own = own_.find(id);
    if (own == own_.end()) continue;
    // Steps from the monitor's own opacity, not from the shared one.
    own->second.tint.opacity = step(own->second.tint.opacity);
    unsaved_.apart.insert(own->first);
  }
}

}  // namespace st
