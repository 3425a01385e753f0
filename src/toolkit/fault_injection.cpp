#include "fault_injection.h"

namespace st {
namespace {

// One bit per point; main thread only, like everything the toolkit does.
unsigned g_faults = 0;

constexpr unsigned Bit(FaultPoint point) { return 1u << static_cast<unsigned>(point); }

}  // namespace

void InjectFault(FaultPoint point, bool active) noexcept {
  g_faults = active ? (g_faults | Bit(point)) : (g_faults & ~Bit(point));
}

bool FaultInjected(FaultPoint point) noexcept { return (g_faults & Bit(point)) != 0; }

}  // namespace st
