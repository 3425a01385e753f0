#pragma once
// What a user asks of the running copy without its dialog: from the command line, and
// as the message that carries the request from the invoked process to the running one.
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "color_grid_rules.h"

namespace st {

enum class QuickAction : std::uint16_t {
  Opacity = 1,  // value: 1 to 255
  Color = 2,    // value: a grid cell, 0 to 15
  Darker = 3,
  Lighter = 4,
  Toggle = 5,
  Show = 6,
  Hide = 7,
  Exit = 8,
  Monitor = 9,  // value: kMonitorAll, 1 to kMaxMonitorNumber, kMonitorPrimary or kMonitorCursor
};

// A Monitor step's values. A number counts monitors as MonitorNumbering orders them.
inline constexpr std::uint16_t kMonitorAll = 0;
inline constexpr std::uint16_t kMaxMonitorNumber = 64;
inline constexpr std::uint16_t kMonitorPrimary = 0xFFFE;
inline constexpr std::uint16_t kMonitorCursor = 0xFFFF;

struct QuickStep {
  QuickAction action;
  std::uint16_t value = 0;  // 0 for the actions that take none
  friend bool operator==(const QuickStep&, const QuickStep&) = default;
};

// The steps in the order given; applied in that order. A Monitor step, when there is one,
// comes first and says which monitors the others act on; it is never the only step.
using QuickRequest = std::vector<QuickStep>;

// More are refused, by the parser and by the decoder alike; a Monitor step counts.
inline constexpr std::size_t kMaxQuickSteps = 32;

// The grid's colours by their English names, in cell order: "black" is cell 0. The
// grid holds silver before gray, as the system palette does.
inline constexpr const char* kColorNames[] = {
    "black", "maroon", "green",  "olive",   "navy", "purple", "teal",  "silver",
    "gray",  "red",    "lime",   "yellow",  "blue", "fuchsia", "aqua", "white"};
static_assert(std::size(kColorNames) == kGridCells, "a name for each cell of the grid");

struct CommandLineError {
  std::wstring argument;  // the switch as given
  std::wstring message;   // names the switch and says what is allowed
};

struct ParsedCommandLine {
  QuickRequest request;                   // empty: start as usual
  std::optional<CommandLineError> error;  // set: start nothing, change nothing
  bool listMonitors = false;              // /monitors, alone: the request stays empty
};

// The arguments after the program's own name, each a switch: "/" or "-", a name in any
// ASCII letter case, and ":" and a value for /opacity, /color and /monitor. /monitor
// comes first and once, with some other switch after it; /monitors comes alone. The
// first bad word is the error; its message, Chinese then English then the allowed
// switches, has lines that end in "\r\n", for a console or a message box.
ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments);

// COPYDATASTRUCT::dwData of a request; any other is not one.
inline constexpr std::uint32_t kQuickRequestTag = 0x51525453;  // "STRQ"

// The message's bytes, little-endian: tag (32 bits), version and the step count (16 bits
// each), then each step's action and value (16 bits each). The version is 1 without a
// Monitor step, as copies from before monitors were chosen read it, and 2 with one;
// those copies refuse version 2 rather than apply it to every monitor. In version 2 the
// first step, and only the first, is the Monitor step, and at least one step follows.
// A request the parser cannot give (empty, too long, a value out of range, a Monitor
// step out of place) is written as it stands, and the decoder refuses it.
std::vector<std::uint8_t> EncodeQuickRequest(const QuickRequest& request);
// Nothing unless every byte is as EncodeQuickRequest writes it for a valid request:
// its size, tag, version, count and each step's action and value are checked. `data`
// may be null, and need not be aligned.
std::optional<QuickRequest> DecodeQuickRequest(const void* data, std::size_t size);

}  // namespace st
