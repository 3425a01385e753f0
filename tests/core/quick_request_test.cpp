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

constexpr QuickStep Opacity(std::uint16_t v) { return {QuickAction::Opacity, v}; }
constexpr QuickStep Color(std::uint16_t cell) { return {QuickAction::Color, cell}; }
constexpr QuickStep kDarker{QuickAction::Darker};
constexpr QuickStep kLighter{QuickAction::Lighter};
constexpr QuickStep kToggle{QuickAction::Toggle};
constexpr QuickStep kShow{QuickAction::Show};
constexpr QuickStep kHide{QuickAction::Hide};
constexpr QuickStep kExit{QuickAction::Exit};

std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring Upper(std::string_view ascii) {
  std::wstring upper;
  for (const char c : ascii) {
    upper += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper;
}

std::wstring Joined(const Words& words) {
  std::wstring line;
  for (const std::wstring& w : words) line += L"[" + w + L"]";
  return line;
}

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
  };
  for (const GoodLine& line : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(line.words);
    EXPECT_FALSE(parsed.error.has_value()) << Joined(line.words);
    EXPECT_EQ(parsed.request, line.request) << Joined(line.words);
  }
}

// Each name is the colour the grid shows in its cell.
TEST(QuickCommandLine, EachOfTheSixteenNamesIsItsCell) {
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
    ASSERT_EQ(parsed.request.size(), 1u) << word;
    const std::uint16_t cell = parsed.request[0].value;
    ASSERT_LT(cell, kGridCells) << word;
    EXPECT_EQ(kGridColors[cell], n.shown) << word;

    // The same cell whatever the letter case, and by its number.
    const std::wstring others[] = {L"/color:" + Upper(n.name), L"/color:" + std::to_wstring(cell)};
    for (const std::wstring& other : others) {
      EXPECT_EQ(ParseCommandLine(Words{other}).request, QuickRequest{Color(cell)}) << other;
    }
  }
}

struct BadLine {
  Words words;
  const wchar_t* argument;  // the word the error names
  const wchar_t* says;      // in the English sentence
};

TEST(QuickCommandLine, TheFirstBadWordIsNamedAndNothingIsRequested) {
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
  };
  for (const BadLine& line : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(line.words);
    ASSERT_TRUE(parsed.error.has_value()) << Joined(line.words);
    EXPECT_TRUE(parsed.request.empty()) << Joined(line.words);
    EXPECT_EQ(parsed.error->argument, line.argument) << Joined(line.words);
    const std::vector<std::wstring> text = Lines(parsed.error->message);
    ASSERT_GE(text.size(), 3u) << parsed.error->message;
    EXPECT_NE(text[0].find(L"“" + std::wstring(line.argument) + L"”"), std::wstring::npos)
        << text[0];
    EXPECT_NE(text[1].find(L"\"" + std::wstring(line.argument) + L"\""), std::wstring::npos)
        << text[1];
    EXPECT_NE(text[1].find(line.says), std::wstring::npos) << text[1];
  }
}

TEST(QuickCommandLine, AtMostThirtyTwoSwitches) {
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

// Written to a console or shown in a message box: Windows line ends, the problem in
// Chinese and in English, and then every switch with what it accepts.
TEST(QuickCommandLine, TheMessageSaysWhatIsAllowed) {
  const std::wstring message = ParseCommandLine(Words{L"/bogus"}).error.value().message;
  ASSERT_GE(message.size(), 2u);
  EXPECT_EQ(message.substr(message.size() - 2), L"\r\n");
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == L'\n') {
      EXPECT_TRUE(i > 0 && message[i - 1] == L'\r') << i;
    }
    if (message[i] == L'\r') {
      EXPECT_TRUE(i + 1 < message.size() && message[i + 1] == L'\n') << i;
    }
  }

  const std::vector<std::wstring> lines = Lines(message);
  ASSERT_EQ(lines.size(), 11u) << message;
  EXPECT_EQ(lines[0], L"无法识别的开关“/bogus”。");
  EXPECT_EQ(lines[1], L"Unknown switch \"/bogus\".");
  EXPECT_EQ(lines[2], L"Allowed switches (/ or -, any letter case):");
  EXPECT_EQ(lines[3], L"  /opacity:N   N from 1 (faint) to 255 (opaque)");
  EXPECT_EQ(lines[4], L"  /color:K     K from 0 to 15, or black, maroon, green, olive, navy, "
                      L"purple, teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white");
  const wchar_t* const valueless[] = {L"  /darker ", L"  /lighter ", L"  /toggle ",
                                      L"  /show ",   L"  /hide ",    L"  /exit "};
  for (std::size_t i = 0; i < std::size(valueless); ++i) {
    EXPECT_EQ(lines[5 + i].rfind(valueless[i], 0), 0u) << lines[5 + i];
  }
}

TEST(QuickCommandLine, EveryErrorEndsWithTheSameList) {
  const Words bad[] = {{L""}, {L"x"}, {L"/x"}, {L"/exit:1"}, {L"/opacity"}, {L"/opacity:0"},
                       {L"/color:99"}, Words(kMaxQuickSteps + 1, L"/show")};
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
  EXPECT_EQ(EncodeQuickRequest({Color(4), Opacity(90)}),
            (Bytes{'S', 'T', 'R', 'Q', 0x01, 0x00, 0x02, 0x00,  //
                   0x02, 0x00, 0x04, 0x00, 0x01, 0x00, 0x5A, 0x00}));
  EXPECT_EQ(EncodeQuickRequest({Opacity(255), kExit}),
            (Bytes{'S', 'T', 'R', 'Q', 0x01, 0x00, 0x02, 0x00,  //
                   0x01, 0x00, 0xFF, 0x00, 0x08, 0x00, 0x00, 0x00}));
}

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
  };
  for (const QuickRequest& request : requests) {
    const Bytes bytes = EncodeQuickRequest(request);
    EXPECT_EQ(bytes.size(), 8 + 4 * request.size());
    EXPECT_EQ(Decode(bytes), request) << request.size();
  }
}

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

struct Refused {
  const char* what;
  Bytes bytes;
};

TEST(QuickRequestBytes, AnythingElseIsRefused) {
  const Bytes good = Message({{2, 4}, {1, 90}});
  ASSERT_EQ(Decode(good), (QuickRequest{Color(4), Opacity(90)}));
  Bytes oneShort = good;
  oneShort.pop_back();
  Bytes oneLong = good;
  oneLong.push_back(0);
  std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> const kNone = {};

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
  for (std::size_t i = 0; i <= kMaxQuickSteps; ++i) tooMany.insert(tooMany.end(), {3, 0, 0, 0});
  refused.push_back({"count 33", tooMany});
  // The actions that take no value refuse any.
  for (std::uint16_t action = 3; action <= 8; ++action) {
    refused.push_back({"a value on a valueless action", Message({{action, 1}})});
    refused.push_back({"a high value on a valueless action", Message({{action, 0x100}})});
  }

  for (const Refused& r : refused) {
    EXPECT_EQ(Decode(r.bytes), std::nullopt) << r.what;
  }
}

TEST(QuickRequestBytes, NullDataIsNothing) {
  EXPECT_EQ(DecodeQuickRequest(nullptr, 0), std::nullopt);
  EXPECT_EQ(DecodeQuickRequest(nullptr, 12), std::nullopt);
}

// Only the parser's requests are sent; anything else the sender could write is refused
// by the receiver rather than applied.
TEST(QuickRequestBytes, RequestsTheParserCannotGiveAreRefused) {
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
  };
  for (const QuickRequest& request : invalid) {
    EXPECT_EQ(Decode(EncodeQuickRequest(request)), std::nullopt) << request.size();
  }
}

// What the command line gives is what is sent and what arrives.
TEST(QuickRequestBytes, ParsedRequestsTravelUnchanged) {
  const Words lines[] = {{L"/color:navy", L"/opacity:90"},
                         {L"-HIDE", L"/color:AQUA", L"/opacity:001", L"/show", L"/exit"},
                         Words(kMaxQuickSteps, L"/lighter")};
  for (const Words& words : lines) {
    const ParsedCommandLine parsed = ParseCommandLine(words);
    ASSERT_FALSE(parsed.error.has_value()) << Joined(words);
    EXPECT_EQ(Decode(EncodeQuickRequest(parsed.request)), parsed.request) << Joined(words);
  }
}

}  // namespace
}  // namespace st
