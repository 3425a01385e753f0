/*
 * Turns command-line switches into a list of steps, and such a list into bytes and back. ParseWord
 * judges each word alone, then ParseCommandLine applies the rules between words: order, count and
 * which switches may stand together. The message is little-endian: a header of tag, version and
 * step count, then an action and a value for each step. DecodeQuickRequest checks ranges and order
 * again on the bytes, so a rule changed in the parser usually has to change there too.
 */
#include "quick_request.h"

#include <algorithm>
#include <string_view>
#include <variant>

#include "color_grid_rules.h"
#include "decimal_text.h"
#include "opacity.h"

namespace st {
namespace {

constexpr std::uint16_t kLastColorCell = kGridCells - 1;

constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kMonitorVersion = 2;  // the first step is a Monitor step
// Four bytes of tag, two of version and two of step count.
constexpr std::size_t kHeaderSize = 8;
// Two bytes of action and two of value.
constexpr std::size_t kStepSize = 4;

struct Switch {
  std::string_view name;  // lower case, without its prefix
  QuickAction action;
  bool takesValue;
};

// ParseWord looks words up here. Names must be lower case, because EqualsIgnoringCase folds only
// the text it is given.
constexpr Switch kSwitches[] = {
    {"opacity", QuickAction::Opacity, true}, {"color", QuickAction::Color, true},
    {"darker", QuickAction::Darker, false},  {"lighter", QuickAction::Lighter, false},
    {"toggle", QuickAction::Toggle, false},  {"show", QuickAction::Show, false},
    {"hide", QuickAction::Hide, false},      {"exit", QuickAction::Exit, false},
    {"monitor", QuickAction::Monitor, true},
};

// /monitors asks the running copy nothing, so it is no step.
constexpr std::string_view kListMonitors = "monitors";
struct ListMonitors {};

// Accepts the same values ParseMonitor can produce: a number from 1 up, or one of the three named
// choices.
bool IsValidMonitor(std::uint16_t value) {
  return value == kMonitorAll || (value >= 1 && value <= kMaxMonitorNumber) ||
         value == kMonitorPrimary || value == kMonitorCursor;
}

// The decoder's check of a single step. The switch has no default, so an action value without a
// name drops out to the false at the end.
bool IsValidStep(const QuickStep& step) {
  switch (step.action) {
    case QuickAction::Opacity:
      return step.value >= kMinOpacity && step.value <= kMaxOpacity;
    case QuickAction::Color:
      return step.value <= kLastColorCell;
    case QuickAction::Darker:
    case QuickAction::Lighter:
    case QuickAction::Toggle:
    case QuickAction::Show:
    case QuickAction::Hide:
    case QuickAction::Exit:
      // These actions take no value; ParseWord gives them 0, and anything else is refused.
      return step.value == 0;
    case QuickAction::Monitor:
      return IsValidMonitor(step.value);
  }
  return false;
}

// ASCII letters only: other scripts' case rules differ by locale, and no name needs them.
bool EqualsIgnoringCase(std::wstring_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    // Going through unsigned char keeps a negative char from being sign-extended before the
    // comparison.
    if (c != static_cast<wchar_t>(static_cast<unsigned char>(lowerName[i]))) return false;
  }
  return true;
}

// ASCII digits only. Any value above `limit` comes back as limit + 1, so that a digit
// string of any length stays out of range instead of wrapping into it.
std::optional<unsigned> ParseDigits(std::wstring_view text, unsigned limit) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - L'0');
    // With a limit of 255, "2560" goes 2, 25, 256, and then 2560 is pulled back to 256. Holding
    // the value at limit + 1 also keeps the next multiplication small.
    if (value > limit) value = limit + 1;
  }
  return value;
}

std::optional<std::uint16_t> ParseColor(std::wstring_view text) {
  // Text made of digits is judged as a cell number alone; one past the last cell is refused
  // without trying the names.
  if (const auto cell = ParseDigits(text, kLastColorCell)) {
    if (*cell > kLastColorCell) return std::nullopt;
    return static_cast<std::uint16_t>(*cell);
  }
  for (std::uint16_t cell = 0; cell < kGridCells; ++cell) {
    // A name's index in the table is its cell number.
    if (EqualsIgnoringCase(text, kColorNames[cell])) return cell;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> ParseMonitor(std::wstring_view text) {
  if (const auto number = ParseDigits(text, kMaxMonitorNumber)) {
    // Zero is refused because monitors count from 1, and a number that is too large arrives as the
    // maximum plus one.
    if (*number < 1 || *number > kMaxMonitorNumber) return std::nullopt;
    return static_cast<std::uint16_t>(*number);
  }
  if (EqualsIgnoringCase(text, "all")) return kMonitorAll;
  if (EqualsIgnoringCase(text, "primary")) return kMonitorPrimary;
  if (EqualsIgnoringCase(text, "cursor")) return kMonitorCursor;
  return std::nullopt;
}

std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Built from the table ParseColor searches, so the help lists exactly the names it accepts.
std::wstring ColorNameList() {
  std::wstring list;
  for (const char* name : kColorNames) {
    if (!list.empty()) list += L", ";
    list += Widen(name);
  }
  return list;
}

// The opacity and colour ranges are written out here and in ParseWord's messages, so a change to
// the constants behind them needs these texts changed as well.
std::wstring AllowedSwitches() {
  return L"Allowed switches (/ or -, any letter case):\r\n"
         L"  /opacity:N   N from 1 (faint) to 255 (opaque)\r\n"
         L"  /color:K     K from 0 to 15, or " + ColorNameList() + L"\r\n"
         L"  /darker      opacity up by 16\r\n"
         L"  /lighter     opacity down by 16\r\n"
         L"  /toggle      hide or show the tint\r\n"
         L"  /show        show the tint\r\n"
         L"  /hide        hide the tint\r\n"
         L"  /exit        close the running copy\r\n"
         L"  /monitor:M   first; the switches after it act on M: all, primary, cursor, or 1 to " +
         DecimalText(kMaxMonitorNumber) + L"\r\n"
         L"  /monitors    alone; lists the monitors with their numbers\r\n";
}

// The problem in Chinese, then in English, then what would have been accepted.
std::wstring Message(std::wstring_view chinese, std::wstring_view english) {
  std::wstring message(chinese);
  message += L"\r\n";
  message += english;
  message += L"\r\n";
  message += AllowedSwitches();
  return message;
}

std::wstring InChineseQuotes(std::wstring_view text) {
  return L"“" + std::wstring(text) + L"”";
}
std::wstring InQuotes(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// A word's step, or the message that says what is wrong with the word on its own.
std::variant<QuickStep, ListMonitors, std::wstring> ParseWord(const std::wstring& word) {
  // Must come first, since the next test reads the first character.
  if (word.empty()) {
    return Message(L"空参数“”不是开关。", L"The empty argument \"\" is not a switch.");
  }
  if (word[0] != L'/' && word[0] != L'-') {
    return Message(InChineseQuotes(word) + L"不是开关：开关以 / 或 - 开头。",
                   InQuotes(word) + L" is not a switch: a switch starts with / or -.");
  }
  // Views into the word avoid copies and stay valid because the word outlives this call.
  const std::wstring_view body = std::wstring_view(word).substr(1);
  const std::size_t colon = body.find(L':');
  // Without a colon the count is npos and the whole body is the name. "/Opacity:128" splits into
  // "Opacity" and "128"; only the first colon splits, so later ones belong to the value.
  const std::wstring_view name = body.substr(0, colon);
  const bool hasValue = colon != std::wstring_view::npos;
  const std::wstring_view value = hasValue ? body.substr(colon + 1) : std::wstring_view();

  if (EqualsIgnoringCase(name, kListMonitors)) {
    if (hasValue) {
      return Message(InChineseQuotes(word) + L"：/monitors 不带值。",
                     InQuotes(word) + L": /monitors takes no value.");
    }
    return ListMonitors{};
  }
  const Switch* known = nullptr;
  for (const Switch& s : kSwitches) {
    if (EqualsIgnoringCase(name, s.name)) known = &s;
  }
  if (known == nullptr) {
    return Message(L"无法识别的开关" + InChineseQuotes(word) + L"。",
                   L"Unknown switch " + InQuotes(word) + L".");
  }
  // Messages show the table's spelling beside the user's: "-HIDE:1" is told that /hide takes no
  // value.
  const std::wstring canonical = L"/" + Widen(known->name);

  if (!known->takesValue) {
    // The colon alone counts as a value, so "/show:" is refused too.
    if (hasValue) {
      return Message(InChineseQuotes(word) + L"：" + canonical + L" 不带值。",
                     InQuotes(word) + L": " + canonical + L" takes no value.");
    }
    return QuickStep{known->action, 0};
  }

  // Both "/color" and "/color:" end up here.
  if (value.empty()) {
    // The last branch stands for Monitor. A new switch that takes a value would need its own
    // placeholder here and its own parsing below, or it would be read as a colour.
    const wchar_t* const placeholder = known->action == QuickAction::Opacity ? L":N"
                                       : known->action == QuickAction::Color ? L":K"
                                                                             : L":M";
    const std::wstring form = canonical + placeholder;
    return Message(InChineseQuotes(word) + L"缺少值，应写成 " + form + L"。",
                   InQuotes(word) + L" needs a value: " + form + L".");
  }
  if (known->action == QuickAction::Opacity) {
    const auto opacity = ParseDigits(value, kMaxOpacity);
    // Covers text that is not all digits, zero, and anything above 255, which ParseDigits returns
    // as 256.
    if (!opacity || *opacity < kMinOpacity || *opacity > kMaxOpacity) {
      return Message(InChineseQuotes(word) + L"：不透明度是 1 到 255 的整数。",
                     InQuotes(word) + L": the opacity is a whole number from 1 to 255.");
    }
    return QuickStep{QuickAction::Opacity, static_cast<std::uint16_t>(*opacity)};
  }
  if (known->action == QuickAction::Monitor) {
    const auto monitor = ParseMonitor(value);
    if (!monitor) {
      const std::wstring last = DecimalText(kMaxMonitorNumber);
      return Message(
          InChineseQuotes(word) + L"：显示器是 all、primary、cursor，或 1 到 " + last + L" 的编号。",
          InQuotes(word) + L": the monitor is all, primary, cursor, or a number from 1 to " +
              last + L".");
    }
    return QuickStep{QuickAction::Monitor, *monitor};
  }
  // Opacity and Monitor have returned by now, so Color is the only action left.
  const auto cell = ParseColor(value);
  if (!cell) {
    return Message(
        InChineseQuotes(word) + L"：颜色是 0 到 15 的格子编号，或下列 16 个名称之一。",
        InQuotes(word) + L": the color is a cell from 0 to 15, or one of the 16 names below.");
  }
  return QuickStep{QuickAction::Color, *cell};
}

// Writes the low byte first whatever the machine's own order: 0x0102 becomes 02 01.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

// Builds the value from single bytes, so the address needs no alignment.
std::uint16_t GetU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t GetU32(const std::uint8_t* at) {
  return GetU16(at) | (static_cast<std::uint32_t>(GetU16(at + 2)) << 16);
}

}  // namespace

// Stops at the first word that breaks a rule and reports that word. With no arguments the loop
// does not run and no step is added.
ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments) {
  ParsedCommandLine parsed;
  const auto fail = [&parsed](const std::wstring& word, std::wstring message) {
    // Steps gathered before the bad word are dropped, so an error does not come with half a
    // request.
    parsed.request.clear();
    parsed.error = CommandLineError{word, std::move(message)};
    return parsed;
  };
  for (const std::wstring& word : arguments) {
    auto result = ParseWord(word);
    if (auto* message = std::get_if<std::wstring>(&result)) return fail(word, std::move(*message));
    if (std::holds_alternative<ListMonitors>(result)) {
      // Counting all the arguments catches another switch on either side of /monitors.
      if (arguments.size() != 1) {
        return fail(word, Message(InChineseQuotes(word) + L"：/monitors 只能单独使用。",
                                  InQuotes(word) + L": /monitors takes no other switch."));
      }
      parsed.listMonitors = true;
      continue;
    }
    const QuickStep step = std::get<QuickStep>(result);
    // The copy picks its monitors before it applies anything, so the order says so too.
    if (step.action == QuickAction::Monitor && !parsed.request.empty()) {
      return fail(word,
                  Message(InChineseQuotes(word) + L"：/monitor 只能是第一个开关，且只能有一个。",
                          InQuotes(word) + L": /monitor comes first, and only once."));
    }
    // Tested before the push, so exactly kMaxQuickSteps steps pass; a leading /monitor counts as
    // one of them.
    if (parsed.request.size() == kMaxQuickSteps) {
      const std::wstring limit = DecimalText(static_cast<std::int64_t>(kMaxQuickSteps));
      return fail(word, Message(InChineseQuotes(word) + L"：开关太多，最多 " + limit + L" 个。",
                                InQuotes(word) + L": too many switches; at most " + limit + L"."));
    }
    parsed.request.push_back(step);
  }
  // A single step means a single argument here, so arguments[0] is the /monitor word to report.
  if (parsed.request.size() == 1 && parsed.request[0].action == QuickAction::Monitor) {
    const std::wstring& word = arguments[0];
    return fail(word,
                Message(InChineseQuotes(word) + L"：/monitor 后面要有别的开关，它才有事可做。",
                        InQuotes(word) + L": /monitor needs another switch after it to act on."));
  }
  return parsed;
}

// Writes the steps in order without checking them. Two steps make 8 + 2 * 4 = 16 bytes.
std::vector<std::uint8_t> EncodeQuickRequest(const QuickRequest& request) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kHeaderSize + kStepSize * request.size());
  PutU32(bytes, kQuickRequestTag);
  const bool choosesMonitor =
      std::any_of(request.begin(), request.end(),
                  [](const QuickStep& step) { return step.action == QuickAction::Monitor; });
  // Without a Monitor step, what copies from before monitors were chosen understand.
  PutU16(bytes, choosesMonitor ? kMonitorVersion : kVersion);
  // A count that does not fit cannot match the size, so the decoder refuses it.
  PutU16(bytes, static_cast<std::uint16_t>(request.size()));
  for (const QuickStep& step : request) {
    PutU16(bytes, static_cast<std::uint16_t>(step.action));
    PutU16(bytes, step.value);
  }
  return bytes;
}

// Accepts a message as a whole or not at all: one bad field or step gives nullopt, with no partial
// request.
std::optional<QuickRequest> DecodeQuickRequest(const void* data, std::size_t size) {
  // The header reads below need these eight bytes to be there.
  if (data == nullptr || size < kHeaderSize) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::uint16_t version = GetU16(bytes + 4);
  if (GetU32(bytes) != kQuickRequestTag || (version != kVersion && version != kMonitorVersion)) {
    return std::nullopt;
  }
  const std::size_t count = GetU16(bytes + 6);
  // A version 2 message needs the Monitor step and at least one step for it to act on.
  const std::size_t fewest = version == kMonitorVersion ? 2 : 1;
  // The size must match exactly: three steps need 20 bytes. The loop below relies on this, as it
  // stops only when it lands on the end.
  if (count < fewest || count > kMaxQuickSteps || size != kHeaderSize + kStepSize * count) {
    return std::nullopt;
  }
  QuickRequest request;
  request.reserve(count);
  for (const std::uint8_t* at = bytes + kHeaderSize; at != bytes + size; at += kStepSize) {
    // Every 16-bit value is a valid QuickAction; IsValidStep refuses the unnamed ones.
    const QuickStep step{static_cast<QuickAction>(GetU16(at)), GetU16(at + 2)};
    // True only for the first step of version 2. The comparison below then demands a Monitor step
    // there and refuses one anywhere else, including all of version 1.
    const bool monitorsHere = version == kMonitorVersion && request.empty();
    if ((step.action == QuickAction::Monitor) != monitorsHere || !IsValidStep(step)) {
      return std::nullopt;
    }
    request.push_back(step);
  }
  return request;
}

}  // namespace st
