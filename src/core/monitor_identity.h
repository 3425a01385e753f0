#pragma once
// Which monitor is which from one start to the next, and how the command line numbers them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry.h"

namespace st {

// What a monitor's EDID base block says of its make, as the block holds it.
struct EdidIdentity {
  std::uint16_t manufacturer = 0;  // three letters of five bits each, 'A' = 1, bit 15 clear
  std::uint16_t product = 0;
  std::uint32_t serial = 0;  // 0: the maker gave none
  friend constexpr bool operator==(const EdidIdentity&, const EdidIdentity&) = default;
};

struct MonitorFacts {
  std::optional<EdidIdentity> edid;  // nothing: the system had none, or a broken one
  std::wstring devicePath;           // the monitor's device interface path; may be empty
  Rect bounds;                       // in virtual-screen coordinates
};

inline constexpr std::size_t kEdidBlockSize = 128;
// Bounds "[Monitor <id>]" for the profile functions' buffers; real ids are far shorter.
inline constexpr std::size_t kMaxMonitorIdLength = 200;

// Nothing unless the bytes start with a whole base block: its header, and its 128 bytes
// summing to 0 mod 256. A block naming neither maker nor product is nothing as well.
std::optional<EdidIdentity> ParseEdid(std::span<const std::uint8_t> bytes);

// An id for each attached monitor, in the same order, that stays the monitor's own when
// it is re-plugged, moved, resized or made primary:
//  - "DEL-A0B1-12345678", maker, product and serial from the EDID, when the serial is
//    not 0 and no other attached monitor has the same three. A maker code that is not
//    three letters is written as 4 hex digits.
//  - else the device path without its leading "\\?\" and its trailing "#{...}" (the
//    class GUID every monitor shares), e.g. "DISPLAY#DEL40A3#5&2b3c&0&UID4352". It holds
//    the port, so two identical monitors differ; a monitor re-plugged elsewhere, or
//    reinstalled by the system, gets a new one, and its settings start afresh.
//  - else, as a last resort, where it is: "at -800,0". A GDI name (\\.\DISPLAY1) is
//    numbered by attach order, so it counts as no path.
// Each id is printable ASCII without '[', ']', ';', '=' or leading or trailing blanks,
// as the ANSI profile functions need for a section name; anything else becomes '_', and
// a path so changed, or one cut to kMaxMonitorIdLength, ends in "~" and 8 hex digits of
// its hash so that paths do not merge. Profile files ignore the case of section names:
// ids differing only in case are one id, and the ids given never differ only in case.
// Should two come out the same anyway, the later ones end in "~2", "~3" and so on.
std::vector<std::string> ChooseMonitorIdentities(const std::vector<MonitorFacts>& attached);

// Indices into `bounds` in the order the command line numbers monitors from 1: the
// primary first, then the others by their left edge, then by their top edge. A primary
// out of range is no primary.
std::vector<std::size_t> MonitorNumbering(const std::vector<Rect>& bounds, std::size_t primary);

}  // namespace st
