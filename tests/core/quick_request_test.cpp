/*
 * Checks the path of a quick request from the words of a command line, through the steps they
 * stand for, to the bytes one copy of the program sends to another. ParseCommandLine gives steps,
 * a wish to list the monitors, or an error; EncodeQuickRequest and DecodeQuickRequest turn steps
 * into a message and back. The byte tests build messages by hand as well, so that an encoder and a
 * decoder sharing one mistake cannot hide it. The rules on range, order and number of steps are
 * tested on both sides, because the decoder must refuse whatever the parser could not have given.
 */
#include "quick_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "color_grid_rules.h"

namespace st {
namespace {

using Words = std::vector<std::wstring>;
using Bytes = std::vector<std::uint8_t>;

// Builds a step without checking its value. The tests need that: Opacity(0) and Opacity(256) are
// used below as steps the decoder has to refuse.
constexpr QuickStep Opacity(std::uint16_t v) { return {QuickAction::Opacity, v}; }
// The value is the cell's index in the colour grid, not a colour: navy is 4.
constexpr QuickStep Color(std::uint16_t cell) { return {QuickAction::Color, cell}; }
// These steps give no value and rely on the default, which has to be zero: kExit is expected as
// the bytes 08 00 00 00, and a valueless action that carries anything else is refused.
constexpr QuickStep kDarker{QuickAction::Darker};
constexpr QuickStep kLighter{QuickAction::Lighter};
constexpr QuickStep kToggle{QuickAction::Toggle};
constexpr QuickStep kShow{QuickAction::Show};
constexpr QuickStep kHide{QuickAction::Hide};
constexpr QuickStep kExit{QuickAction::Exit};
// Takes 0 for all monitors, 1 to 64 for one by its number, 0xFFFE for the primary and 0xFFFF for
// the one under the cursor. As with the other builders nothing is checked, so Monitor(65) can be
// made and then refused.
constexpr QuickStep Monitor(std::uint16_t which) { return {QuickAction::Monitor, which}; }

// Copies character by character, which is right for ASCII only; the colour names it is used for
// are ASCII.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Raises only a to z and asks no locale, so the result is the same on every machine: "navy" gives
// "NAVY".
std::wstring Upper(std::string_view ascii) {
  std::wstring upper;
  for (const char c : ascii) {
    upper += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper;
}

// Brackets each word for the failure text, so that an empty word shows as [] and a trailing blank
// as [/exit ].
std::wstring Joined(const Words& words) {
  std::wstring line;
  for (const std::wstring& w : words) line += L"[" + w + L"]";
  return line;
}

// Returns only the lines that a CR LF closes: "a\r\nb\r\n" gives two lines with no empty third,
// and "a\r\nb" gives just the first. A message that lost its last line end would therefore come
// out one line short.
std::vector<std::wstring> Lines(const std::wstring& message) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  std::size_t end = message.find(L"\r\n");
  while (end != std::wstring::npos) {
    lines.push_back(message.substr(start, end - start));
    start = end + 2;
    end = message.find(L"\r\n", start);
  }
  return lines;
}

// The message's bytes as the format lays them out, written here independently.
Bytes Message(std::uint32_t tag, std::uint16_t version, std::uint16_t count,
              std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> steps) {
  // Each number goes low byte first, so the header is 4 bytes of tag, 2 of version and 2 of count.
  // The count is the caller's and is not taken from the steps, which lets a test state a count
  // that does not fit what follows.
  Bytes b = {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
             static_cast<std::uint8_t>(tag >> 16), static_cast<std::uint8_t>(tag >> 24),
             static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(version >> 8),
             static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
  for (const auto& [action, value] : steps) {
    b.insert(b.end(), {static_cast<std::uint8_t>(action), static_cast<std::uint8_t>(action >> 8),
                       static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
  }
  return b;
}

// The usual form: version 1, the right tag and a count that matches the steps. A test that uses it
// to provoke a refusal has its fault in the steps themselves, not in the header.
Bytes Message(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> steps) {
  return Message(kQuickRequestTag, 1, static_cast<std::uint16_t>(steps.size()), steps);
}

std::optional<QuickRequest> Decode(const Bytes& bytes) {
  return DecodeQuickRequest(bytes.data(), bytes.size());
}

// --- the command line ---

struct GoodLine {
  Words words;
  QuickRequest request;
};

// Values are compared by what they are worth and not by how long they are: leading zeros are
// dropped however many there are, so forty digits ending in 64 still name monitor 64. Steps keep
// the order of the words, and repeats stay, since darker twice is two steps. No words at all is a
// valid, empty request.
TEST(QuickCommandLine, GivesTheStepsInTheOrderGiven) {
  const GoodLine lines[] = {
      {{}, {}},
      {{L"/opacity:90"}, {Opacity(90)}},
      {{L"/opacity:1"}, {Opacity(1)}},
      {{L"/opacity:255"}, {Opacity(255)}},
      {{L"/opacity:090"}, {Opacity(90)}},
      {{L"/opacity:000000000000000000000000000000000000255"}, {Opacity(255)}},
      {{L"/color:0"}, {Color(0)}},
      {{L"/color:15"}, {Color(15)}},
      {{L"/color:007"}, {Color(7)}},
      {{L"/color:navy", L"/opacity:90"}, {Color(4), Opacity(90)}},
      {{L"/opacity:90", L"/color:navy"}, {Opacity(90), Color(4)}},
      {{L"/darker"}, {kDarker}},
      {{L"/lighter"}, {kLighter}},
      {{L"/toggle"}, {kToggle}},
      {{L"/show"}, {kShow}},
      {{L"/hide"}, {kHide}},
      {{L"/exit"}, {kExit}},
      {{L"/darker", L"/darker", L"/lighter"}, {kDarker, kDarker, kLighter}},
      {{L"/hide", L"/color:white", L"/show", L"/exit"}, {kHide, Color(15), kShow, kExit}},
      // '-' is as good as '/', and the letter case does not matter
      {{L"-opacity:90", L"-exit"}, {Opacity(90), kExit}},
      {{L"-Color:NaVy", L"/show"}, {Color(4), kShow}},
      {{L"/OPACITY:200", L"/COLOR:FUCHSIA"}, {Opacity(200), Color(13)}},
      {{L"-DARKER", L"/Lighter", L"/tOGGLE", L"-SHOW", L"/Hide", L"/eXiT"},
       {kDarker, kLighter, kToggle, kShow, kHide, kExit}},
      // the monitors first, then what to do on them
      {{L"/monitor:all", L"/opacity:90"}, {Monitor(0), Opacity(90)}},
      {{L"/monitor:primary", L"/hide"}, {Monitor(0xFFFE), kHide}},
      {{L"/monitor:cursor", L"/toggle"}, {Monitor(0xFFFF), kToggle}},
      {{L"/monitor:1", L"/show"}, {Monitor(1), kShow}},
      {{L"/monitor:64", L"/exit"}, {Monitor(64), kExit}},
      {{L"/monitor:007", L"/color:navy", L"/darker"}, {Monitor(7), Color(4), kDarker}},
      {{L"/monitor:0000000000000000000000000000000000000064", L"/show"}, {Monitor(64), kShow}},
      {{L"-MONITOR:Cursor", L"-lighter"}, {Monitor(0xFFFF), kLighter}},
      {{L"/Monitor:ALL", L"/show", L"/show"}, {Monitor(0), kShow, kShow}},
      {{L"-monitor:PRIMARY", L"/opacity:1"}, {Monitor(0xFFFE), Opacity(1)}},
  };
  for (const GoodLine& line : lines) {
    // All three results are checked each time, because a line that gives steps must neither carry
    // an error nor ask for the list of monitors.
    const ParsedCommandLine parsed = ParseCommandLine(line.words);
    EXPECT_FALSE(parsed.error.has_value()) << Joined(line.words);
    EXPECT_EQ(parsed.request, line.request) << Joined(line.words);
    EXPECT_FALSE(parsed.listMonitors) << Joined(line.words);
  }
}

TEST(QuickCommandLine, MonitorValuesAreTheNamedOnes) {
  const struct {
    const wchar_t* value;
    std::uint16_t which;
  } values[] = {
      {L"all", kMonitorAll}, {L"primary", kMonitorPrimary}, {L"cursor", kMonitorCursor},
      {L"1", 1},             {L"2", 2},                     {L"64", kMaxMonitorNumber},
  };
  for (const auto& v : values) {
    const std::wstring word = std::wstring(L"/monitor:") + v.value;
    // The /show is needed: a monitor with nothing after it is an error, and the request would be
    // empty.
    EXPECT_EQ(ParseCommandLine(Words{word, L"/show"}).request,
              (QuickRequest{Monitor(v.which), kShow}))
        << word;
  }
  // Each its own value, and none a monitor's number.
  EXPECT_EQ(kMonitorAll, 0);
  // The limit and the special values are part of the message format, so they are pinned as plain
  // numbers here. Changing one would make two copies of the program with different values misread
  // each other.
  EXPECT_EQ(kMaxMonitorNumber, 64);
  EXPECT_EQ(kMonitorPrimary, 0xFFFE);
  EXPECT_EQ(kMonitorCursor, 0xFFFF);
}

// The list is asked for by a flag and not by a step, so the request stays empty and there is
// nothing to send. An empty command line also gives an empty request, and only the flag tells the
// two apart.
TEST(QuickCommandLine, MonitorsAloneListsThem) {
  const Words lines[] = {{L"/monitors"}, {L"-MONITORS"}, {L"/Monitors"}};
  for (const Words& words : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(words);
    EXPECT_FALSE(parsed.error.has_value()) << Joined(words);
    EXPECT_TRUE(parsed.listMonitors) << Joined(words);
    EXPECT_TRUE(parsed.request.empty()) << Joined(words);
  }
  EXPECT_FALSE(ParseCommandLine(Words{}).listMonitors);
}

// Each name is the colour the grid shows in its cell.
TEST(QuickCommandLine, EachOfTheSixteenNamesIsItsCell) {
  // The expected colours are written out with blue in the high byte, so navy is 0x800000 and
  // maroon 0x000080. Swapping red and blue anywhere would exchange such pairs and fail.
  const struct {
    const char* name;
    TColor shown;  // 0x00BBGGRR
  } names[] = {
      {"black", 0x000000},  {"maroon", 0x000080}, {"green", 0x008000}, {"olive", 0x008080},
      {"navy", 0x800000},   {"purple", 0x800080}, {"teal", 0x808000},  {"silver", 0xC0C0C0},
      {"gray", 0x808080},   {"red", 0x0000FF},    {"lime", 0x00FF00},  {"yellow", 0x00FFFF},
      {"blue", 0xFF0000},   {"fuchsia", 0xFF00FF}, {"aqua", 0xFFFF00}, {"white", 0xFFFFFF},
  };
  for (const auto& n : names) {
    const std::wstring word = L"/color:" + Widen(n.name);
    const ParsedCommandLine parsed = ParseCommandLine(Words{word});
    ASSERT_FALSE(parsed.error.has_value()) << word;
    // Has to stop the test when it fails, since the next line reads the first step. The check on
    // the cell below likewise guards the index into the grid.
    ASSERT_EQ(parsed.request.size(), 1u) << word;
    const std::uint16_t cell = parsed.request[0].value;
    ASSERT_LT(cell, kGridCells) << word;
    EXPECT_EQ(kGridColors[cell], n.shown) << word;

    // The same cell whatever the letter case, and by its number.
    const std::wstring others[] = {L"/color:" + Upper(n.name), L"/color:" + std::to_wstring(cell)};
    // The cell found by name is fed back as a number, so the name, its capitals and the number
    // must all lead to one step: for navy that is /color:navy, /color:NAVY and /color:4.
    for (const std::wstring& other : others) {
      EXPECT_EQ(ParseCommandLine(Words{other}).request, QuickRequest{Color(cell)}) << other;
    }
  }
}

// One refused command line, with the word that must be blamed and a piece of the English
// explanation. The piece is enough to tell the kinds of error apart without repeating each whole
// sentence.
struct BadLine {
  Words words;
  const wchar_t* argument;  // the word the error names
  const wchar_t* says;      // in the English sentence
};

// Words are judged from left to right and the first bad one ends the reading, so /opacity:300 is
// blamed before /bogus. Two rules need more than one word: a monitor with nothing to do is found
// only once the words have run out, and /monitors is blamed itself when anything stands beside it,
// unless an earlier word was already bad.
TEST(QuickCommandLine, TheFirstBadWordIsNamedAndNothingIsRequested) {
  // Many numbers are chosen to look valid after losing their high bits: 65540 cut to 16 bits is 4,
  // and 4294967386 cut to 32 bits is 90. Digits and letters beyond ASCII must not count as their
  // look-alikes. The literal with \x0130 is split in two because the D and E after it would
  // otherwise be read as more hex digits.
  const BadLine lines[] = {
      // not a switch
      {{L""}, L"", L"is not a switch"},
      {{L"opacity:90"}, L"opacity:90", L"starts with / or -"},
      {{L"navy"}, L"navy", L"starts with / or -"},
      {{L"\\exit"}, L"\\exit", L"starts with / or -"},
      {{L" /exit"}, L" /exit", L"starts with / or -"},
      // unknown
      {{L"/bogus"}, L"/bogus", L"Unknown switch"},
      {{L"/"}, L"/", L"Unknown switch"},
      {{L"-"}, L"-", L"Unknown switch"},
      {{L"/:90"}, L"/:90", L"Unknown switch"},
      {{L"//exit"}, L"//exit", L"Unknown switch"},
      {{L"/-exit"}, L"/-exit", L"Unknown switch"},
      {{L"/exit "}, L"/exit ", L"Unknown switch"},
      {{L"/opacity90"}, L"/opacity90", L"Unknown switch"},
      {{L"/colour:navy"}, L"/colour:navy", L"Unknown switch"},
      {{L"/ex"}, L"/ex", L"Unknown switch"},
      {{L"/H\x0130" L"DE"}, L"/H\x0130" L"DE", L"Unknown switch"},  // Turkish dotted capital I
      // fullwidth letters
      {{L"/\xFF45\xFF58\xFF49\xFF54"}, L"/\xFF45\xFF58\xFF49\xFF54", L"Unknown switch"},
      // a value where none is taken
      {{L"/darker:3"}, L"/darker:3", L"/darker takes no value"},
      {{L"-EXIT:"}, L"-EXIT:", L"/exit takes no value"},
      {{L"/toggle:on"}, L"/toggle:on", L"/toggle takes no value"},
      // no value where one is needed
      {{L"/opacity"}, L"/opacity", L"needs a value: /opacity:N"},
      {{L"/opacity:"}, L"/opacity:", L"needs a value: /opacity:N"},
      {{L"/COLOR"}, L"/COLOR", L"needs a value: /color:K"},
      {{L"/color:"}, L"/color:", L"needs a value: /color:K"},
      // the opacity out of range or not a number
      {{L"/opacity:0"}, L"/opacity:0", L"1 to 255"},
      {{L"/opacity:000"}, L"/opacity:000", L"1 to 255"},
      {{L"/opacity:256"}, L"/opacity:256", L"1 to 255"},
      {{L"/opacity:300"}, L"/opacity:300", L"1 to 255"},
      {{L"/opacity:65536"}, L"/opacity:65536", L"1 to 255"},
      {{L"/opacity:4294967386"}, L"/opacity:4294967386", L"1 to 255"},  // 2^32 + 90
      {{L"/opacity:99999999999999999999999999999999999999"},
       L"/opacity:99999999999999999999999999999999999999", L"1 to 255"},
      {{L"/opacity:-1"}, L"/opacity:-1", L"1 to 255"},
      {{L"/opacity:+90"}, L"/opacity:+90", L"1 to 255"},
      {{L"/opacity: 90"}, L"/opacity: 90", L"1 to 255"},
      {{L"/opacity:90 "}, L"/opacity:90 ", L"1 to 255"},
      {{L"/opacity:0x5A"}, L"/opacity:0x5A", L"1 to 255"},
      {{L"/opacity:90.0"}, L"/opacity:90.0", L"1 to 255"},
      {{L"/opacity:90:1"}, L"/opacity:90:1", L"1 to 255"},
      {{L"/opacity:\xFF19\xFF10"}, L"/opacity:\xFF19\xFF10", L"1 to 255"},  // fullwidth 90
      {{L"/opacity:\x0669\x0660"}, L"/opacity:\x0669\x0660", L"1 to 255"},  // Arabic-Indic 90
      {{L"/opacity:navy"}, L"/opacity:navy", L"1 to 255"},
      // the colour out of range, not a number and not a name
      {{L"/color:16"}, L"/color:16", L"0 to 15"},
      {{L"/color:65540"}, L"/color:65540", L"0 to 15"},  // 2^16 + 4
      {{L"/color:-1"}, L"/color:-1", L"0 to 15"},
      {{L"/color:0x4"}, L"/color:0x4", L"0 to 15"},
      {{L"/color:pink"}, L"/color:pink", L"0 to 15"},
      {{L"/color:grey"}, L"/color:grey", L"0 to 15"},
      {{L"/color:nav"}, L"/color:nav", L"0 to 15"},
      {{L"/color:navy "}, L"/color:navy ", L"0 to 15"},
      {{L"/color:navyblue"}, L"/color:navyblue", L"0 to 15"},
      {{L"/color:\xFF11"}, L"/color:\xFF11", L"0 to 15"},
      // the first bad word is the one named, however many good ones come before it
      {{L"/show", L"/bogus", L"/hide"}, L"/bogus", L"Unknown switch"},
      {{L"/opacity:300", L"/bogus"}, L"/opacity:300", L"1 to 255"},
      {{L"/color:navy", L"/opacity:90", L""}, L"", L"is not a switch"},
      // the monitor not said
      {{L"/monitor"}, L"/monitor", L"needs a value: /monitor:M"},
      {{L"/MONITOR:", L"/show"}, L"/MONITOR:", L"needs a value: /monitor:M"},
      {{L"/monitorx:1", L"/show"}, L"/monitorx:1", L"Unknown switch"},
      {{L"/monitor1", L"/show"}, L"/monitor1", L"Unknown switch"},
      {{L"/monitor:0", L"/show"}, L"/monitor:0", L"all, primary, cursor, or a number from 1 to 64"},
      {{L"/monitor:000", L"/show"}, L"/monitor:000", L"from 1 to 64"},
      {{L"/monitor:65", L"/show"}, L"/monitor:65", L"from 1 to 64"},
      {{L"/monitor:65537", L"/show"}, L"/monitor:65537", L"from 1 to 64"},  // 2^16 + 1
      {{L"/monitor:4294967297", L"/show"}, L"/monitor:4294967297", L"from 1 to 64"},  // 2^32 + 1
      {{L"/monitor:65534", L"/show"}, L"/monitor:65534", L"from 1 to 64"},  // primary's value
      {{L"/monitor:65535", L"/show"}, L"/monitor:65535", L"from 1 to 64"},  // the cursor's
      {{L"/monitor:-1", L"/show"}, L"/monitor:-1", L"from 1 to 64"},
      {{L"/monitor:+1", L"/show"}, L"/monitor:+1", L"from 1 to 64"},
      {{L"/monitor:1 ", L"/show"}, L"/monitor:1 ", L"from 1 to 64"},
      {{L"/monitor:0x1", L"/show"}, L"/monitor:0x1", L"from 1 to 64"},
      {{L"/monitor:\xFF11", L"/show"}, L"/monitor:\xFF11", L"from 1 to 64"},  // fullwidth 1
      {{L"/monitor:al", L"/show"}, L"/monitor:al", L"from 1 to 64"},
      {{L"/monitor:primary ", L"/show"}, L"/monitor:primary ", L"from 1 to 64"},
      {{L"/monitor:mouse", L"/show"}, L"/monitor:mouse", L"from 1 to 64"},
      {{L"/monitor:all:1", L"/show"}, L"/monitor:all:1", L"from 1 to 64"},
      {{L"/monitor:pr\x0130mary", L"/show"}, L"/monitor:pr\x0130mary", L"from 1 to 64"},
      // the monitor anywhere but first, or more than once
      {{L"/show", L"/monitor:1"}, L"/monitor:1", L"/monitor comes first, and only once"},
      {{L"/opacity:90", L"/monitor:all", L"/show"}, L"/monitor:all", L"comes first"},
      {{L"/monitor:1", L"/monitor:2", L"/show"}, L"/monitor:2", L"comes first, and only once"},
      {{L"/monitor:1", L"/show", L"-MONITOR:1"}, L"-MONITOR:1", L"comes first, and only once"},
      {{L"/monitor:1", L"/monitor:99"}, L"/monitor:99", L"from 1 to 64"},
      // the monitor with nothing to do on it
      {{L"/monitor:all"}, L"/monitor:all", L"/monitor needs another switch after it"},
      {{L"-Monitor:3"}, L"-Monitor:3", L"/monitor needs another switch after it"},
      {{L"/monitor:1", L"/bogus"}, L"/bogus", L"Unknown switch"},
      // the list with anything else
      {{L"/monitors:"}, L"/monitors:", L"/monitors takes no value"},
      {{L"/monitors:all"}, L"/monitors:all", L"/monitors takes no value"},
      {{L"/monitors", L"/show"}, L"/monitors", L"/monitors takes no other switch"},
      {{L"/show", L"-MONITORS"}, L"-MONITORS", L"/monitors takes no other switch"},
      {{L"/monitor:1", L"/monitors"}, L"/monitors", L"/monitors takes no other switch"},
      {{L"/monitors", L"/monitors"}, L"/monitors", L"/monitors takes no other switch"},
      {{L"/monitors", L"/bogus"}, L"/monitors", L"/monitors takes no other switch"},
      {{L"/bogus", L"/monitors"}, L"/bogus", L"Unknown switch"},
      {{L"/monitors", L""}, L"/monitors", L"/monitors takes no other switch"},
  };
  for (const BadLine& line : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(line.words);
    ASSERT_TRUE(parsed.error.has_value()) << Joined(line.words);
    // A bad word cancels the good ones before it, so a line is carried out as a whole or not at
    // all.
    EXPECT_TRUE(parsed.request.empty()) << Joined(line.words);
    EXPECT_FALSE(parsed.listMonitors) << Joined(line.words);
    EXPECT_EQ(parsed.error->argument, line.argument) << Joined(line.words);
    const std::vector<std::wstring> text = Lines(parsed.error->message);
    // Two sentences and at least one line of the list. It must stop the test when it fails, as the
    // checks below index the lines.
    ASSERT_GE(text.size(), 3u) << parsed.error->message;
    // The Chinese sentence comes first and puts the word in curly quotes; the English one follows
    // with straight quotes. Both must show the word just as it was typed, including its letter
    // case, blanks or emptiness.
    EXPECT_NE(text[0].find(L"“" + std::wstring(line.argument) + L"”"), std::wstring::npos)
        << text[0];
    EXPECT_NE(text[1].find(L"\"" + std::wstring(line.argument) + L"\""), std::wstring::npos)
        << text[1];
    EXPECT_NE(text[1].find(line.says), std::wstring::npos) << text[1];
  }
}

TEST(QuickCommandLine, AtMostThirtyTwoSwitches) {
  // Exactly at the limit, which is still accepted; the word added below makes 33. That one is a
  // valid switch, so only the count can be at fault, and it is the word the error names.
  Words words(kMaxQuickSteps, L"/darker");
  ParsedCommandLine parsed = ParseCommandLine(words);
  EXPECT_FALSE(parsed.error.has_value());
  EXPECT_EQ(parsed.request, QuickRequest(kMaxQuickSteps, kDarker));

  words.push_back(L"/exit");
  parsed = ParseCommandLine(words);
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_TRUE(parsed.request.empty());
  EXPECT_EQ(parsed.error->argument, L"/exit");
  const std::vector<std::wstring> lines = Lines(parsed.error->message);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], L"\"/exit\": too many switches; at most 32.");
}

// The monitor is one of the 32.
TEST(QuickCommandLine, TheMonitorCountsAmongTheThirtyTwo) {
  // Thirty-one switches and the monitor make 32, the most allowed. If the monitor were left out of
  // the count, the /exit added below would still fit and no error would come.
  Words words(kMaxQuickSteps - 1, L"/lighter");
  words.insert(words.begin(), L"/monitor:cursor");
  ParsedCommandLine parsed = ParseCommandLine(words);
  EXPECT_FALSE(parsed.error.has_value());
  QuickRequest expected(kMaxQuickSteps - 1, kLighter);
  expected.insert(expected.begin(), Monitor(kMonitorCursor));
  EXPECT_EQ(parsed.request, expected);

  words.push_back(L"/exit");
  parsed = ParseCommandLine(words);
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_TRUE(parsed.request.empty());
  EXPECT_EQ(parsed.error->argument, L"/exit");
  const std::vector<std::wstring> lines = Lines(parsed.error->message);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], L"\"/exit\": too many switches; at most 32.");
}

// Written to a console or shown in a message box: Windows line ends, the problem in
// Chinese and in English, and then every switch with what it accepts.
TEST(QuickCommandLine, TheMessageSaysWhatIsAllowed) {
  // value() throws if there is no error, so the test fails cleanly instead of reading an empty
  // optional.
  const std::wstring message = ParseCommandLine(Words{L"/bogus"}).error.value().message;
  ASSERT_GE(message.size(), 2u);
  EXPECT_EQ(message.substr(message.size() - 2), L"\r\n");
  // Looks at each character in both directions: a line feed needs a CR before it and a CR needs a
  // line feed after it. The bounds are tested first, so a lone one at either end of the text is
  // reported rather than read past.
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == L'\n') {
      EXPECT_TRUE(i > 0 && message[i - 1] == L'\r') << i;
    }
    if (message[i] == L'\r') {
      EXPECT_TRUE(i + 1 < message.size() && message[i + 1] == L'\n') << i;
    }
  }

  const std::vector<std::wstring> lines = Lines(message);
  // Thirteen lines: two sentences, the heading, two switches with values, six without, and the two
  // for monitors. A new switch changes this count and the indexes below.
  ASSERT_EQ(lines.size(), 13u) << message;
  EXPECT_EQ(lines[0], L"无法识别的开关“/bogus”。");
  EXPECT_EQ(lines[1], L"Unknown switch \"/bogus\".");
  EXPECT_EQ(lines[2], L"Allowed switches (/ or -, any letter case):");
  EXPECT_EQ(lines[3], L"  /opacity:N   N from 1 (faint) to 255 (opaque)");
  EXPECT_EQ(lines[4], L"  /color:K     K from 0 to 15, or black, maroon, green, olive, navy, "
                      L"purple, teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white");
  const wchar_t* const valueless[] = {L"  /darker ", L"  /lighter ", L"  /toggle ",
                                      L"  /show ",   L"  /hide ",    L"  /exit "};
  for (std::size_t i = 0; i < std::size(valueless); ++i) {
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // blank that ends each prefix keeps a longer switch name from passing.
    EXPECT_EQ(lines[5 + i].rfind(valueless[i], 0), 0u) << lines[5 + i];
  }
  EXPECT_EQ(lines[11],
            L"  /monitor:M   first; the switches after it act on M: all, primary, cursor, or 1 to 64");
  EXPECT_EQ(lines[12], L"  /monitors    alone; lists the monitors with their numbers");
}

// Takes one line for each kind of error and compares everything after the first two lines, which
// describe the problem and so differ. The rest has to be the same list, whichever check found the
// fault.
TEST(QuickCommandLine, EveryErrorEndsWithTheSameList) {
  const Words bad[] = {{L""}, {L"x"}, {L"/x"}, {L"/exit:1"}, {L"/opacity"}, {L"/opacity:0"},
                       {L"/color:99"}, Words(kMaxQuickSteps + 1, L"/show"),
                       {L"/monitor"}, {L"/monitor:0", L"/show"}, {L"/show", L"/monitor:1"},
                       {L"/monitor:all"}, {L"/monitors:1"}, {L"/monitors", L"/show"}};
  const std::vector<std::wstring> reference =
      Lines(ParseCommandLine(Words{L"/bogus"}).error->message);
  for (const Words& words : bad) {
    const auto parsed = ParseCommandLine(words);
    ASSERT_TRUE(parsed.error.has_value()) << Joined(words);
    const std::vector<std::wstring> lines = Lines(parsed.error->message);
    EXPECT_EQ(std::vector(lines.begin() + 2, lines.end()),
              std::vector(reference.begin() + 2, reference.end()))
        << Joined(words);
  }
}

// --- the message between the two copies ---

TEST(QuickRequestBytes, LittleEndianHeaderThenEachStep) {
  // The bytes are spelled out so that the format itself is fixed: tag, version 1, count 2, and
  // then action and value for each step. Color(4) gives 02 00 04 00 and Opacity(90) gives 01 00 5A
  // 00, since 90 is 0x5A.
  EXPECT_EQ(EncodeQuickRequest({Color(4), Opacity(90)}),
            (Bytes{'S', 'T', 'R', 'Q', 0x01, 0x00, 0x02, 0x00,  //
                   0x02, 0x00, 0x04, 0x00, 0x01, 0x00, 0x5A, 0x00}));
  EXPECT_EQ(EncodeQuickRequest({Opacity(255), kExit}),
            (Bytes{'S', 'T', 'R', 'Q', 0x01, 0x00, 0x02, 0x00,  //
                   0x01, 0x00, 0xFF, 0x00, 0x08, 0x00, 0x00, 0x00}));
}

// Version 2, only with a Monitor step; its value as the parser gives it.
TEST(QuickRequestBytes, AMonitorStepMakesItVersionTwo) {
  // The primary's 0xFFFE travels as FE FF. The monitor is an ordinary step with action 9 and is
  // included in the count, so one switch on one monitor makes a count of 2.
  EXPECT_EQ(EncodeQuickRequest({Monitor(kMonitorPrimary), Opacity(90)}),
            (Bytes{'S', 'T', 'R', 'Q', 0x02, 0x00, 0x02, 0x00,  //
                   0x09, 0x00, 0xFE, 0xFF, 0x01, 0x00, 0x5A, 0x00}));
  EXPECT_EQ(EncodeQuickRequest({Monitor(kMonitorCursor), kHide, kExit}),
            (Bytes{'S', 'T', 'R', 'Q', 0x02, 0x00, 0x03, 0x00,  //
                   0x09, 0x00, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}));
  EXPECT_EQ(EncodeQuickRequest({Monitor(kMonitorAll), kShow}),
            (Bytes{'S', 'T', 'R', 'Q', 0x02, 0x00, 0x02, 0x00,  //
                   0x09, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00}));
  EXPECT_EQ(EncodeQuickRequest({Monitor(64), Color(15)}),
            (Bytes{'S', 'T', 'R', 'Q', 0x02, 0x00, 0x02, 0x00,  //
                   0x09, 0x00, 0x40, 0x00, 0x02, 0x00, 0x0F, 0x00}));
}

// Covers both ends of each range, each action and the longest request with and without a monitor.
// Together with the fixed bytes above, this shows that the decoder accepts all the encoder may
// properly send.
TEST(QuickRequestBytes, EveryValidRequestComesBack) {
  const QuickRequest requests[] = {
      {Opacity(1)},
      {Opacity(255)},
      {Color(0)},
      {Color(15)},
      {kDarker},
      {kLighter},
      {kToggle},
      {kShow},
      {kHide},
      {kExit},
      {Color(4), Opacity(90)},
      {Opacity(128), Color(9), kDarker, kLighter, kToggle, kShow, kHide, kExit},
      QuickRequest(kMaxQuickSteps, Opacity(200)),
      {Monitor(kMonitorAll), kShow},
      {Monitor(1), Opacity(1)},
      {Monitor(kMaxMonitorNumber), Color(0)},
      {Monitor(kMonitorPrimary), kDarker, kLighter},
      {Monitor(kMonitorCursor), kToggle, kHide, kExit},
      {Monitor(5), Opacity(128), Color(9), kDarker, kLighter, kToggle, kShow, kHide, kExit},
  };
  QuickRequest longestOnAMonitor(kMaxQuickSteps - 1, Color(3));
  longestOnAMonitor.insert(longestOnAMonitor.begin(), Monitor(2));
  std::vector<QuickRequest> all(std::begin(requests), std::end(requests));
  all.push_back(longestOnAMonitor);
  for (const QuickRequest& request : all) {
    const Bytes bytes = EncodeQuickRequest(request);
    // The header's 8 bytes and 4 for each step, so the longest request of 32 steps takes 136
    // bytes.
    EXPECT_EQ(bytes.size(), 8 + 4 * request.size());
    EXPECT_EQ(Decode(bytes), request) << request.size();
  }
}

// The decoder gets a bare pointer that need not be aligned, so it must not depend on where the 16-
// and 32-bit fields fall. The offsets 0 to 7 try each position within eight bytes, and the 0xEE
// filler in front would spoil the tag if it were read by mistake.
TEST(QuickRequestBytes, ReadFromAnyAddress) {
  const Bytes message = EncodeQuickRequest({Color(4), Opacity(90)});
  for (std::size_t offset = 0; offset < 8; ++offset) {
    Bytes shifted(offset, 0xEE);
    shifted.insert(shifted.end(), message.begin(), message.end());
    EXPECT_EQ(DecodeQuickRequest(shifted.data() + offset, message.size()),
              (QuickRequest{Color(4), Opacity(90)}))
        << offset;
  }
}

// One message that must give no request, with a label that is printed when it is accepted after
// all.
struct Refused {
  const char* what;
  Bytes bytes;
};

TEST(QuickRequestBytes, AnythingElseIsRefused) {
  const Bytes good = Message({{2, 4}, {1, 90}});
  // The variants below are made from this message, so it has to be valid itself; otherwise they
  // could be refused for some other reason than the one their label gives.
  ASSERT_EQ(Decode(good), (QuickRequest{Color(4), Opacity(90)}));
  Bytes oneShort = good;
  oneShort.pop_back();
  Bytes oneLong = good;
  oneLong.push_back(0);
  std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> const kNone = {};

  // Most entries have a single fault and are right in all else, so each points at one check. The
  // length must equal 8 + 4 * count exactly: both a missing byte and a spare one are refused. The
  // big-endian entries hold the right numbers with their bytes turned round; the tag then reads
  // QRTS instead of STRQ.
  std::vector<Refused> refused = {
      {"no bytes", {}},
      {"header cut", Bytes(good.begin(), good.begin() + 7)},
      {"header only", Bytes(good.begin(), good.begin() + 8)},
      {"one byte short", oneShort},
      {"one byte long", oneLong},
      {"another tag", Message(kQuickRequestTag + 1, 1, 2, {{2, 4}, {1, 90}})},
      {"tag big-endian", Message(0x53545251, 1, 2, {{2, 4}, {1, 90}})},
      {"version 0", Message(kQuickRequestTag, 0, 2, {{2, 4}, {1, 90}})},
      {"version 2", Message(kQuickRequestTag, 2, 2, {{2, 4}, {1, 90}})},
      {"version big-endian", Message(kQuickRequestTag, 0x0100, 2, {{2, 4}, {1, 90}})},
      {"count 0", Message(kQuickRequestTag, 1, 0, kNone)},
      {"count 0 with a step", Message(kQuickRequestTag, 1, 0, {{6, 0}})},
      {"count above the steps", Message(kQuickRequestTag, 1, 3, {{2, 4}, {1, 90}})},
      {"count below the steps", Message(kQuickRequestTag, 1, 1, {{2, 4}, {1, 90}})},
      {"count big-endian", Message(kQuickRequestTag, 1, 0x0200, {{2, 4}, {1, 90}})},
      {"action 0", Message({{0, 0}})},
      {"action 9", Message({{9, 0}})},
      {"action 0xFFFF", Message({{0xFFFF, 0}})},
      {"action 1 big-endian", Message({{0x0100, 90}})},
      {"opacity 0", Message({{1, 0}})},
      {"opacity 256", Message({{1, 256}})},
      {"opacity 0xFFFF", Message({{1, 0xFFFF}})},
      {"color 16", Message({{2, 16}})},
      {"color 0xFFFF", Message({{2, 0xFFFF}})},
      {"a bad step after good ones", Message({{6, 0}, {1, 90}, {2, 16}})},
  };
  // 33 steps, each valid, with the count saying so.
  Bytes tooMany =
      Message(kQuickRequestTag, 1, static_cast<std::uint16_t>(kMaxQuickSteps + 1), kNone);
  // The loop runs to the limit inclusive and so adds 33 steps of action 3, each with the value 0.
  // The length agrees with the count, which leaves the limit as the only reason to refuse.
  for (std::size_t i = 0; i <= kMaxQuickSteps; ++i) tooMany.insert(tooMany.end(), {3, 0, 0, 0});
  refused.push_back({"count 33", tooMany});
  // The actions that take no value refuse any.
  for (std::uint16_t action = 3; action <= 8; ++action) {
    refused.push_back({"a value on a valueless action", Message({{action, 1}})});
    // 0x100 has a low byte of zero, so a check that looked at one byte of the value would let it
    // through.
    refused.push_back({"a high value on a valueless action", Message({{action, 0x100}})});
  }
  // Version 1 is as it was before monitors: a Monitor step is none of its actions.
  refused.push_back({"v1, a monitor first", Message({{9, 1}, {6, 0}})});
  refused.push_back({"v1, a monitor later", Message({{6, 0}, {9, 1}})});
  refused.push_back({"v1, the monitor only", Message({{9, 0}})});
  // Version 2 has its Monitor step first, and only there, and something to do after it.
  const auto v2 = [](std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> steps) {
    // The count always fits the steps, so what these messages get wrong lies in the steps or their
    // order. The two entries with a false count call Message directly.
    return Message(kQuickRequestTag, 2, static_cast<std::uint16_t>(steps.size()), steps);
  };
  // Version 2 is not a looser version 1: without a monitor at the front it is refused, even when
  // each step is valid. The value 0x0100 is a 1 with its bytes turned round, and 0xFFFD lies just
  // below the special values.
  refused.insert(refused.end(), {
      {"v2 without a monitor", v2({{6, 0}})},
      {"v2 without a monitor, two steps", v2({{1, 90}, {6, 0}})},
      {"v2, the monitor only", v2({{9, 1}})},
      {"v2, the monitor second", v2({{6, 0}, {9, 1}})},
      {"v2, the monitor last of three", v2({{1, 90}, {6, 0}, {9, 1}})},
      {"v2, the monitor twice", v2({{9, 1}, {9, 2}, {6, 0}})},
      {"v2, the monitor first and last", v2({{9, 1}, {6, 0}, {9, 1}})},
      {"v2, the monitor's value 65", v2({{9, 65}, {6, 0}})},
      {"v2, the monitor's value 0xFFFD", v2({{9, 0xFFFD}, {6, 0}})},
      {"v2, the monitor's value 0x0100", v2({{9, 0x0100}, {6, 0}})},
      {"v2, the monitor big-endian", v2({{0x0900, 1}, {6, 0}})},
      {"v2, a bad step after the monitor", v2({{9, 1}, {1, 0}})},
      {"v2, an unnamed action after the monitor", v2({{9, 1}, {10, 0}})},
      {"v2, count 1 with two steps", Message(kQuickRequestTag, 2, 1, {{9, 1}, {6, 0}})},
      {"v2, count 0", Message(kQuickRequestTag, 2, 0, kNone)},
      {"v2 big-endian", Message(kQuickRequestTag, 0x0200, 2, {{9, 1}, {6, 0}})},
      {"version 3 with a monitor", Message(kQuickRequestTag, 3, 2, {{9, 1}, {6, 0}})},
  });
  Bytes tooManyOnAMonitor =
      Message(kQuickRequestTag, 2, static_cast<std::uint16_t>(kMaxQuickSteps + 1), {{9, 1}});
  // The monitor is already in the message, so 32 more steps make the 33 that the count states.
  for (std::size_t i = 0; i < kMaxQuickSteps; ++i) {
    tooManyOnAMonitor.insert(tooManyOnAMonitor.end(), {3, 0, 0, 0});
  }
  refused.push_back({"v2, count 33", tooManyOnAMonitor});

  for (const Refused& r : refused) {
    // The result is empty rather than a shorter request: good steps before a bad one are not
    // handed over.
    EXPECT_EQ(Decode(r.bytes), std::nullopt) << r.what;
  }
}

// All 65536 values of a Monitor step: the parser's and no other.
TEST(QuickRequestBytes, AMonitorStepTakesTheParsersValuesOnly) {
  // The counter is wider than 16 bits on purpose, as a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would not end.
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    const auto which = static_cast<std::uint16_t>(value);
    // Sixty-seven values pass: 0 to 64 and the two at the top. The other 65469 must be refused,
    // including those such as 0x0101 whose low byte alone would be valid.
    const bool named = value <= 64 || value == 0xFFFE || value == 0xFFFF;
    // The toggle after the monitor is there because a monitor step alone is refused whatever its
    // value.
    const Bytes bytes = Message(kQuickRequestTag, 2, 2, {{9, which}, {5, 0}});
    if (named) {
      EXPECT_EQ(Decode(bytes), (QuickRequest{Monitor(which), kToggle})) << value;
    } else {
      EXPECT_EQ(Decode(bytes), std::nullopt) << value;
    }
  }
}

TEST(QuickRequestBytes, NullDataIsNothing) {
  EXPECT_EQ(DecodeQuickRequest(nullptr, 0), std::nullopt);
  // Twelve bytes is the right length for one step, so the length gives no hint; the pointer has to
  // be tested before anything is read.
  EXPECT_EQ(DecodeQuickRequest(nullptr, 12), std::nullopt);
}

// Only the parser's requests are sent; anything else the sender could write is refused
// by the receiver rather than applied.
TEST(QuickRequestBytes, RequestsTheParserCannotGiveAreRefused) {
  // These lists break the same rules as the messages above but start as steps, so they pass
  // through the encoder first. The list of 65537 steps shows why the decoder compares count and
  // length: the count is cut to 1, but far more bytes follow. Action 9 with the value 0 is a
  // monitor step with nothing after it.
  const QuickRequest invalid[] = {
      {},
      QuickRequest(kMaxQuickSteps + 1, kShow),
      QuickRequest(65536 + 1, kShow),  // the count's 16 bits say 1
      {Opacity(0)},
      {Opacity(256)},
      {Color(16)},
      {QuickStep{static_cast<QuickAction>(9), 0}},
      {QuickStep{QuickAction::Darker, 1}},
      {kShow, QuickStep{QuickAction::Exit, 2}},
      {Monitor(1)},
      {kShow, Monitor(1)},
      {Monitor(1), Monitor(2), kShow},
      {Monitor(1), kShow, Monitor(1)},
      {Monitor(65), kShow},
      {Monitor(0xFFFD), kShow},
      {Monitor(1), Opacity(0)},
      {Monitor(1), QuickStep{static_cast<QuickAction>(10), 0}},
      [] {
        // Thirty-two steps and a monitor in front make 33, one more than allowed. A small function
        // builds the list in place because inserting at the front takes a statement of its own.
        QuickRequest r(kMaxQuickSteps, kShow);
        r.insert(r.begin(), Monitor(1));
        return r;
      }(),
  };
  for (const QuickRequest& request : invalid) {
    EXPECT_EQ(Decode(EncodeQuickRequest(request)), std::nullopt) << request.size();
  }
}

// What the command line gives is what is sent and what arrives.
TEST(QuickRequestBytes, ParsedRequestsTravelUnchanged) {
  // Thirty-one steps and the monitor, which is the longest line the parser accepts.
  Words longestOnAMonitor(kMaxQuickSteps - 1, L"/darker");
  longestOnAMonitor.insert(longestOnAMonitor.begin(), L"/monitor:64");
  // The words vary in prefix, letter case and leading zeros, all of which the parser has already
  // settled: /opacity:001 is sent as 1. Both message versions occur, as some lines name a monitor
  // and others do not.
  const Words lines[] = {{L"/color:navy", L"/opacity:90"},
                         {L"-HIDE", L"/color:AQUA", L"/opacity:001", L"/show", L"/exit"},
                         Words(kMaxQuickSteps, L"/lighter"),
                         {L"/monitor:cursor", L"/color:navy"},
                         {L"/monitor:primary", L"/hide"},
                         {L"/monitor:all", L"/opacity:200", L"/show"},
                         {L"/monitor:2", L"/exit"},
                         longestOnAMonitor};
  for (const Words& words : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(words);
    ASSERT_FALSE(parsed.error.has_value()) << Joined(words);
    // Compared with the parser's own result, whose steps the command line tests check, so this
    // adds only that sending changes nothing. The assertion before it matters: a failed parse
    // gives an empty request, which the decoder refuses.
    EXPECT_EQ(Decode(EncodeQuickRequest(parsed.request)), parsed.request) << Joined(words);
  }
}

}  // namespace
}  // namespace st
