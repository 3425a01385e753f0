/*
 * Checks how attached monitors get stable names and numbers. Raw EDID blocks are built here byte
 * by byte, parsed into maker, product and serial, and combined with an interface path and a
 * position into the facts of one monitor. Choosing identities works on the whole list at once,
 * since a serial shared by two monitors identifies neither. The resulting ids must serve as
 * section names in a profile file, so their characters, length and uniqueness regardless of case
 * are checked too. Numbering is separate and uses only the rectangles and the primary's index.
 */
#include "monitor_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace st {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The class GUID the system appends to every monitor's interface path.
const std::wstring kGuid = L"#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";

// Adds the prefix and the class suffix that must be gone again from an id, so the tests can state
// just the middle part.
std::wstring InterfacePath(const std::wstring& middle) { return L"\\\\?\\" + middle + kGuid; }

// The maker's code from its three letters, as the EDID packs them: 'A' = 1, five bits each.
constexpr std::uint16_t Maker(const char (&letters)[4]) {
  // For example, "ABC" gives 1 << 10 | 2 << 5 | 3 = 0x0443. The top bit stays clear for three
  // capital letters.
  return static_cast<std::uint16_t>(((letters[0] - 'A' + 1) << 10) | ((letters[1] - 'A' + 1) << 5) |
                                    (letters[2] - 'A' + 1));
}

// A base block laid out from the format's description, its checksum made good.
Bytes Edid(std::uint16_t maker, std::uint16_t product, std::uint32_t serial) {
  Bytes b(128, 0);
  const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(std::begin(header), std::end(header), b.begin());
  // The maker goes in high byte first, product and serial low byte first: product 0xA0B1 is stored
  // as B1 A0.
  b[8] = static_cast<std::uint8_t>(maker >> 8);
  b[9] = static_cast<std::uint8_t>(maker);
  b[10] = static_cast<std::uint8_t>(product);
  b[11] = static_cast<std::uint8_t>(product >> 8);
  for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
  b[18] = 1;  // EDID 1.4, as a real block would say
  b[19] = 4;
  unsigned sum = 0;
  for (std::size_t i = 0; i < 127; ++i) sum += b[i];
  // All 128 bytes must add up to a multiple of 256. The outer remainder turns 256 into 0 for a sum
  // that is already even.
  b[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  return b;
}

// FNV-1a over each character's 32 bits, low byte first, written from its definition.
std::string HashSuffix(const std::wstring& text) {
  std::uint32_t h = 2166136261u;
  for (const wchar_t c : text) {
    for (int i = 0; i < 4; ++i) {
      h ^= (static_cast<std::uint32_t>(c) >> (8 * i)) & 0xFFu;
      h *= 16777619u;
    }
  }
  // A tilde, eight hex digits and the terminating null fill the ten bytes exactly. The nine
  // visible characters are what a cut id has to leave room for.
  char hex[10];
  std::snprintf(hex, sizeof hex, "~%08X", static_cast<unsigned>(h));
  return hex;
}

// --- the EDID block ---

TEST(Edid, ReadsMakerProductAndSerialFromTheBaseBlock) {
  // A zero serial is still read as 0 here; that it cannot identify a monitor is decided later,
  // when ids are chosen. Either maker or product may be zero, but not both.
  const struct {
    const char* what;
    Bytes bytes;
    EdidIdentity expected;
  } cases[] = {
      {"Dell", Edid(Maker("DEL"), 0xA0B1, 0x12345678), {0x10AC, 0xA0B1, 0x12345678}},
      {"no serial", Edid(Maker("GSM"), 0x5B09, 0), {Maker("GSM"), 0x5B09, 0}},
      {"no maker, a product", Edid(0, 0x0001, 0), {0, 0x0001, 0}},
      {"a maker, no product", Edid(Maker("AAA"), 0, 7), {0x0421, 0, 7}},
      {"every bit set", Edid(0xFFFF, 0xFFFF, 0xFFFFFFFF), {0xFFFF, 0xFFFF, 0xFFFFFFFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseEdid(c.bytes), c.expected) << c.what;
  }
}

// Bytes 8-9 are big-endian, 10-15 little-endian: values whose bytes differ tell them apart.
TEST(Edid, ByteOrderOfEachField) {
  // The bytes are set by hand, so the test does not rest on the order in which Edid() writes them.
  // The checksum has to be renewed afterwards, or the block would be refused.
  Bytes b = Edid(0, 0, 0);
  b[8] = 0x12;
  b[9] = 0x34;
  b[10] = 0x56;
  b[11] = 0x78;
  b[12] = 0x9A;
  b[13] = 0xBC;
  b[14] = 0xDE;
  b[15] = 0xF0;
  unsigned sum = 0;
  for (std::size_t i = 0; i < 127; ++i) sum += b[i];
  b[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  EXPECT_EQ(ParseEdid(b), (EdidIdentity{0x1234, 0x7856, 0xF0DEBC9A}));
}

TEST(Edid, AnythingButAWholeGoodBlockIsNothing) {
  const Bytes good = Edid(Maker("DEL"), 0xA0B1, 0x12345678);
  // The unchanged block must parse first; otherwise the damaged copies below would prove nothing
  // about the damage.
  ASSERT_TRUE(ParseEdid(good).has_value());
  Bytes withExtension = good;
  withExtension.resize(256, 0x5A);  // an extension block's bytes play no part
  EXPECT_EQ(ParseEdid(withExtension), ParseEdid(good));

  std::vector<std::pair<std::string, Bytes>> bad = {
      {"empty", {}},
      {"header only", Bytes(good.begin(), good.begin() + 8)},
      {"one byte short", Bytes(good.begin(), good.begin() + 127)},
      {"no maker, no product", Edid(0, 0, 0x12345678)},
  };
  for (std::size_t i = 0; i < 8; ++i) {
    // Each header byte changed, with the checksum still good, so that only the header is wrong.
    Bytes b = good;
    // Flipping the lowest bit takes one from an odd byte and adds one to an even byte, and the
    // checksum moves the other way: 0xFF becomes 0xFE with the checksum up by one, 0x00 becomes
    // 0x01 with it down by one.
    b[i] ^= 0x01;
    b[127] = static_cast<std::uint8_t>(b[127] + ((good[i] & 1) ? 1 : -1));
    bad.push_back({"header byte " + std::to_string(i), b});
  }
  // The offsets fall in the maker, the serial, the otherwise unused body and the checksum itself,
  // so a change anywhere in the block must be noticed.
  for (const std::size_t at :
       {std::size_t{8}, std::size_t{12}, std::size_t{60}, std::size_t{127}}) {
    Bytes b = good;
    ++b[at];
    bad.push_back({"checksum off at byte " + std::to_string(at), b});
  }
  Bytes offByOneBlock = good;
  // The base block is now 1 over a multiple of 256, and the 0xFF in the next block brings the
  // total over both back to 256.
  ++offByOneBlock[127];
  offByOneBlock.resize(256, 0);
  offByOneBlock[128] = 0xFF;  // a sum over more than the base block would come out even
  bad.push_back({"checksum off, made good by the next block", offByOneBlock});

  for (const auto& [what, bytes] : bad) {
    EXPECT_EQ(ParseEdid(bytes), std::nullopt) << what;
  }
}

// --- the identities ---

MonitorFacts Facts(std::optional<Bytes> edid, std::wstring path, Rect bounds = {0, 0, 1920, 1080}) {
  // A block that fails to parse ends up as nullopt, just like no block at all, so both take the
  // same way through the choice of an id.
  return {edid ? ParseEdid(*edid) : std::nullopt, std::move(path), bounds};
}

// Holds the rules that every list of ids must meet, whatever its source: not empty, within the
// length limit, printable ASCII, no blank at either end, none of the four characters with a
// meaning in profile files, and no two alike when case is ignored.
void ExpectUsableAsSections(const std::vector<std::string>& ids, const std::string& what) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    // front() and back() below need a character. A fatal failure leaves only this helper; the
    // calling test goes on.
    ASSERT_FALSE(id.empty()) << what;
    EXPECT_LE(id.size(), kMaxMonitorIdLength) << what << ": " << id;
    EXPECT_NE(id.front(), ' ') << what << ": " << id;
    EXPECT_NE(id.back(), ' ') << what << ": " << id;
    for (const char c : id) {
      EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << what << ": " << id;
      EXPECT_EQ(std::string("[];=").find(c), std::string::npos) << what << ": " << id;
    }
    for (std::size_t j = 0; j < i; ++j) {
      std::string a = id, b = ids[j];
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF, and plain char may be signed.
      for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(a, b) << what << ": monitors " << j << " and " << i;
    }
  }
}

// The ids stand in the order of the attached monitors, one for each.
struct IdentityCase {
  const char* what;
  std::vector<MonitorFacts> attached;
  std::vector<std::string> ids;
};

// An EDID serves only with a serial that is not zero and that no other attached monitor of the
// same maker and product has. Next comes the path without prefix and class, and last the left and
// top of the bounds, as in "at -800,0". A GDI name such as \\.\DISPLAY2 does not count as a path.
TEST(MonitorIdentity, ChosenFromTheEdidThenThePathThenThePlace) {
  const std::wstring wine = InterfacePath(L"DISPLAY#Default_Monitor#0001&0000");
  const std::wstring wine2 = InterfacePath(L"DISPLAY#Default_Monitor#0002&0000");
  const std::wstring dellA = InterfacePath(L"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4352");
  const std::wstring dellB = InterfacePath(L"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4353");
  const Bytes dell = Edid(Maker("DEL"), 0xA0B1, 0x12345678);
  const Bytes dellNoSerial = Edid(Maker("DEL"), 0xA0B1, 0);

  // A maker code that does not spell three letters is written as four hex digits: 27 is one past
  // Z, so 27, 1, 1 packs to 0x6C21 and the id starts with 6C21.
  const std::vector<IdentityCase> cases = {
      {"a unique serial", {Facts(dell, wine)}, {"DEL-A0B1-12345678"}},
      {"hex in upper case, zeros kept",
       {Facts(Edid(Maker("GSM"), 0x00ab, 0x00000c0d), wine)},
       {"GSM-00AB-00000C0D"}},
      {"two makes, each its serial",
       {Facts(dell, dellA), Facts(Edid(Maker("GSM"), 0x5B09, 0x12345678), dellB)},
       {"DEL-A0B1-12345678", "GSM-5B09-12345678"}},
      {"one product, two serials",
       {Facts(dell, dellA), Facts(Edid(Maker("DEL"), 0xA0B1, 0x12345679), dellB)},
       {"DEL-A0B1-12345678", "DEL-A0B1-12345679"}},
      {"two identical monitors without a serial",
       {Facts(dellNoSerial, dellA), Facts(dellNoSerial, dellB)},
       {"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4352", "DISPLAY#DEL40A3#5&2b3c1d0&0&UID4353"}},
      {"two identical monitors with one serial",
       {Facts(dell, dellA), Facts(dell, dellB)},
       {"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4352", "DISPLAY#DEL40A3#5&2b3c1d0&0&UID4353"}},
      {"a shared serial costs only the two that share it",
       {Facts(dell, dellA), Facts(Edid(Maker("GSM"), 1, 2), wine), Facts(dell, dellB)},
       {"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4352", "GSM-0001-00000002",
        "DISPLAY#DEL40A3#5&2b3c1d0&0&UID4353"}},
      {"no EDID",
       {Facts(std::nullopt, wine), Facts(std::nullopt, wine2)},
       {"DISPLAY#Default_Monitor#0001&0000", "DISPLAY#Default_Monitor#0002&0000"}},
      {"a broken EDID", {Facts(Bytes(128, 0), wine)}, {"DISPLAY#Default_Monitor#0001&0000"}},
      {"a maker that is no letters",
       {Facts(Edid(0, 0x1234, 5), wine), Facts(Edid(0x8000 | Maker("DEL"), 1, 5), wine2),
        Facts(Edid((27 << 10) | (1 << 5) | 1, 1, 5), dellA)},
       {"0000-1234-00000005", "90AC-0001-00000005", "6C21-0001-00000005"}},
      {"a path without its prefix or class",
       {Facts(std::nullopt, L"DISPLAY#ABC#1")},
       {"DISPLAY#ABC#1"}},
      {"only the last class is dropped",
       {Facts(std::nullopt, L"\\\\?\\DISPLAY#{X}#1" + kGuid)},
       {"DISPLAY#{X}#1"}},
      {"no path, by its place",
       {Facts(std::nullopt, L"", {-800, 0, 0, 600}), Facts(dellNoSerial, L"", {0, -1080, 1920, 0})},
       {"at -800,0", "at 0,-1080"}},
      {"a GDI name is no path",
       {Facts(std::nullopt, L"\\\\.\\DISPLAY2", {1920, 0, 3200, 1024}),
        Facts(std::nullopt, L"\\\\.\\DISPLAY1\\Monitor0", {0, 0, 1920, 1080})},
       {"at 1920,0", "at 0,0"}},
      {"a path of nothing but its prefix and class",
       {Facts(std::nullopt, L"\\\\?\\" + kGuid, {5, 6, 7, 8})},
       {"at 5,6"}},
      {"none attached", {}, {}},
  };
  for (const IdentityCase& c : cases) {
    const std::vector<std::string> ids = ChooseMonitorIdentities(c.attached);
    EXPECT_EQ(ids, c.ids) << c.what;
    ExpectUsableAsSections(ids, c.what);
  }
}

// The id is the monitor's own: re-plugged to a new path, moved, resized, listed in another
// order, with other monitors around it.
TEST(MonitorIdentity, AnEdidIdOutlivesEveryChangeButTheMonitor) {
  const Bytes dell = Edid(Maker("DEL"), 0xA0B1, 0x12345678);
  const Bytes other = Edid(Maker("GSM"), 0x5B09, 0x00000042);
  const struct {
    std::vector<MonitorFacts> attached;
    // The index follows the monitor through the differing list orders. On the last day there is no
    // path at all, so the id can come from the EDID only.
    std::size_t dellAt;
  } days[] = {
      {{Facts(dell, InterfacePath(L"DISPLAY#DEL40A3#5&2b3c1d0&0&UID4352"), {0, 0, 1920, 1080})}, 0},
      {{Facts(dell, InterfacePath(L"DISPLAY#DEL40A3#5&11aa22b&0&UID8450"), {0, 0, 1920, 1080})}, 0},
      {{Facts(other, InterfacePath(L"DISPLAY#GSM5B09#1"), {0, 0, 2560, 1440}),
        Facts(dell, InterfacePath(L"DISPLAY#DEL40A3#2"), {-1280, 0, 0, 1024})},
       1},
      {{Facts(dell, L"", {2560, 200, 3840, 1224}), Facts(other, L"", {0, 0, 2560, 1440})}, 0},
  };
  for (const auto& day : days) {
    EXPECT_EQ(ChooseMonitorIdentities(day.attached).at(day.dellAt), "DEL-A0B1-12345678")
        << day.attached.size();
  }
}

// Without an EDID serial the path is all there is: a monitor re-plugged to another port
// gets a new path, and so a new id and fresh settings. Its place plays no part.
TEST(MonitorIdentity, APathIdChangesOnlyWithThePath) {
  const std::wstring before = InterfacePath(L"DISPLAY#Default_Monitor#0001&0000");
  const std::wstring after = InterfacePath(L"DISPLAY#Default_Monitor#0003&0000");
  const auto id = [](const std::wstring& path, Rect bounds) {
    return ChooseMonitorIdentities({Facts(std::nullopt, path, bounds)}).at(0);
  };
  // Same path, different position and size: the id must not move.
  EXPECT_EQ(id(before, {0, 0, 1024, 768}), id(before, {-800, 100, 0, 700}));
  EXPECT_EQ(id(after, {0, 0, 1024, 768}), "DISPLAY#Default_Monitor#0003&0000");
  EXPECT_NE(id(before, {0, 0, 1024, 768}), id(after, {0, 0, 1024, 768}));
}

TEST(MonitorIdentity, APathIsMadeSafeForASectionName) {
  const auto id = [](const std::wstring& path) {
    return ChooseMonitorIdentities({Facts(std::nullopt, path)}).at(0);
  };
  const struct {
    const char* what;
    // The hash is taken over this text as it was before any replacement, not over the kept part.
    std::wstring stripped;  // the path without its prefix and class
    std::string kept;       // before the hash
  } cases[] = {
      {"brackets", L"DISPLAY#A[1]", "DISPLAY#A_1_"},
      {"comment and equals", L"DISPLAY#A;B=C", "DISPLAY#A_B_C"},
      {"control characters", L"DISPLAY#\t\r\n\x7F#1", "DISPLAY#____#1"},
      {"not ASCII", L"DISPLAY#\x00E9\x4E2D#1", "DISPLAY#__#1"},
      {"a blank at each end", L" DISPLAY#A B ", "_DISPLAY#A B_"},
      {"a NUL", std::wstring(L"DISPLAY#A\0B", 11), "DISPLAY#A_B"},
  };
  // Each offending character becomes one underscore, and a hash is added because the replacement
  // loses information: "A[1]" and "A]1[" would both read "A_1_". Blanks are replaced only at the
  // ends. The NUL case gives its length of 11 explicitly, as the string would otherwise stop at
  // the NUL.
  for (const auto& c : cases) {
    EXPECT_EQ(id(InterfacePath(c.stripped)), c.kept + HashSuffix(c.stripped)) << c.what;
  }
  // Paths that differ only where characters were replaced stay apart.
  EXPECT_NE(id(L"DISPLAY#A[1]"), id(L"DISPLAY#A]1["));
  EXPECT_NE(id(L"DISPLAY#\x00E9"), id(L"DISPLAY#\x00E8"));
  // Printable ASCII but those four passes whole, blanks inside included.
  EXPECT_EQ(id(L"DISPLAY#A B!\"#$%&'()*+,-./09:<>?@Z\\^_`az{|}~"),
            "DISPLAY#A B!\"#$%&'()*+,-./09:<>?@Z\\^_`az{|}~");
}

TEST(MonitorIdentity, ALongPathIsCutAndKeepsItsHash) {
  const auto id = [](const std::wstring& path) {
    return ChooseMonitorIdentities({Facts(std::nullopt, path)}).at(0);
  };
  // A path of exactly the greatest length passes whole and gets no hash; one character more and it
  // is cut.
  const std::wstring fits(kMaxMonitorIdLength, L'a');
  EXPECT_EQ(id(fits), std::string(kMaxMonitorIdLength, 'a'));

  // Nine characters make way for the hash, so the result has exactly the greatest length. The hash
  // covers the whole path, including the part cut off.
  for (const std::size_t length : {kMaxMonitorIdLength + 1, std::size_t{1000}}) {
    const std::wstring path(length, L'b');
    EXPECT_EQ(id(path), std::string(kMaxMonitorIdLength - 9, 'b') + HashSuffix(path)) << length;
  }
  // The same start, a different end.
  const std::wstring start(300, L'c');
  EXPECT_NE(id(start + L"1"), id(start + L"2"));
}

// Profile files do not tell "ab" from "AB", so neither may the ids.
TEST(MonitorIdentity, IdsThatWouldMeetAreKeptApart) {
  // The first holder keeps its id and later ones get the lowest free suffix from ~2 up. With P,
  // P~2 and p, the third meets P, then finds ~2 taken and becomes p~3. At full length the last two
  // characters give way to the suffix.
  const std::vector<IdentityCase> cases = {
      {"paths differing only in case",
       {Facts(std::nullopt, L"DISPLAY#abc#1"), Facts(std::nullopt, L"DISPLAY#ABC#1")},
       {"DISPLAY#abc#1", "DISPLAY#ABC#1~2"}},
      {"two at one place",
       {Facts(std::nullopt, L""), Facts(std::nullopt, L""), Facts(std::nullopt, L"")},
       {"at 0,0", "at 0,0~2", "at 0,0~3"}},
      {"a path that reads as an EDID id",
       {Facts(Edid(Maker("DEL"), 0xA0B1, 0x12345678), L"x"),
        Facts(std::nullopt, L"\\\\?\\del-a0b1-12345678")},
       {"DEL-A0B1-12345678", "del-a0b1-12345678~2"}},
      {"a suffix that is taken",
       {Facts(std::nullopt, L"P"), Facts(std::nullopt, L"P~2"), Facts(std::nullopt, L"p")},
       {"P", "P~2", "p~3"}},
      {"a long id stays in bounds",
       {Facts(std::nullopt, std::wstring(kMaxMonitorIdLength, L'd')),
        Facts(std::nullopt, std::wstring(kMaxMonitorIdLength, L'D'))},
       {std::string(kMaxMonitorIdLength, 'd'), std::string(kMaxMonitorIdLength - 2, 'D') + "~2"}},
  };
  for (const IdentityCase& c : cases) {
    const std::vector<std::string> ids = ChooseMonitorIdentities(c.attached);
    EXPECT_EQ(ids, c.ids) << c.what;
    // The exact lists above are also held against the general rules, so an expected value that
    // breaks them fails as well.
    ExpectUsableAsSections(ids, c.what);
  }
}

// --- the numbers on the command line ---

TEST(MonitorNumbering, ThePrimaryThenLeftToRightThenTopToBottom) {
  // Each entry of the order is an index into the bounds. With the primary at index 2 and the
  // others at left edges 1920 and -1920, the result is 2, 1, 0. Top edges count only where left
  // edges are equal. A primary index past the end, 5 for two monitors, leaves the plain order by
  // position.
  const struct {
    const char* what;
    std::vector<Rect> bounds;
    std::size_t primary;
    std::vector<std::size_t> order;
  } cases[] = {
      {"none", {}, 0, {}},
      {"one", {{0, 0, 1920, 1080}}, 0, {0}},
      {"primary listed last, the other to its left",
       {{-1280, 0, 0, 1024}, {0, 0, 1920, 1080}},
       1,
       {1, 0}},
      {"primary listed first, the other to its right",
       {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
       0,
       {0, 1}},
      {"three in a row, listed out of order",
       {{1920, 0, 3840, 1080}, {-1920, 0, 0, 1080}, {0, 0, 1920, 1080}},
       2,
       {2, 1, 0}},
      {"primary on the right",
       {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {3840, 0, 5760, 1080}},
       2,
       {2, 0, 1}},
      {"one left edge, the upper first",
       {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}, {1920, -1080, 3840, 0}},
       0,
       {0, 2, 1}},
      {"the left edge before the top",
       {{0, 0, 100, 100}, {500, -900, 600, -800}, {400, 900, 500, 1000}},
       0,
       {0, 2, 1}},
      {"a primary out of range is none", {{100, 0, 200, 100}, {0, 0, 100, 100}}, 5, {1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MonitorNumbering(c.bounds, c.primary), c.order) << c.what;
  }
}

}  // namespace
}  // namespace st
