/*
 * Checks the editing of INI text held in memory: setting one key in one section, and removing a
 * section by name. Each case gives the complete text before and after, so a change to any other
 * line, blank or line end fails as well. The cases also fix what counts as a section header, which
 * names are equal, and where a new key or section goes.
 */
#include "profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace st {
namespace {

// Puts the file's text first, as the cases read, and passes everything on unchanged.
std::u16string Set(std::u16string_view text, std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) {
  return WithProfileValue(text, section, key, value);
}

// The value is not part of a case: the loop writes 9 in each of them. It is shorter than the 10 or
// 127 found in some texts, so a replacement that kept the old length would show.
struct EditCase {
  const char* what;
  const char16_t* before;
  const char16_t* section;
  const char16_t* key;
  const char16_t* after;
};

// A replaced line is written anew as key, equals sign and value: "  av = 127 " becomes "av=9", so
// the key's letters stay but the blanks around it go. Line ends follow the text, so a file with
// bare line feeds gets no CR.
TEST(ProfileText, ChangesOnlyTheKeyItSets) {
  const EditCase cases[] = {
      {"an empty file gets the section", u"", u"S", u"AV", u"[S]\r\nAV=9\r\n"},
      {"another section stays, ours is added after it", u"[T]\r\nAV=1\r\n", u"S", u"AV",
       u"[T]\r\nAV=1\r\n[S]\r\nAV=9\r\n"},
      {"a file without a last line end gets one first", u"[T]\r\nx=1", u"S", u"AV",
       u"[T]\r\nx=1\r\n[S]\r\nAV=9\r\n"},
      {"the value is replaced in place", u"[S]\r\nColor=10\r\nAV=127\r\n[T]\r\nAV=1\r\n", u"S",
       u"AV", u"[S]\r\nColor=10\r\nAV=9\r\n[T]\r\nAV=1\r\n"},
      {"the key keeps its own spelling", u"[s]\r\n  av = 127 \r\n", u"S", u"AV",
       u"[s]\r\nav=9\r\n"},
      {"a missing key follows the section's last line, before blank ones",
       u"[S]\r\nColor=10\r\n\r\n[T]\r\nAV=1\r\n", u"S", u"AV",
       u"[S]\r\nColor=10\r\nAV=9\r\n\r\n[T]\r\nAV=1\r\n"},
      {"a missing key in a last section without a line end", u"[S]\r\nColor=10", u"S", u"AV",
       u"[S]\r\nColor=10\r\nAV=9\r\n"},
      {"an empty section at the end", u"[S]", u"S", u"AV", u"[S]\r\nAV=9\r\n"},
      {"only the first section of the name is changed", u"[S]\r\nx=1\r\n[S]\r\nAV=1\r\n", u"S",
       u"AV", u"[S]\r\nx=1\r\nAV=9\r\n[S]\r\nAV=1\r\n"},
      {"the same key in another section is not ours", u"[T]\r\nAV=1\r\n[S]\r\n", u"S", u"AV",
       u"[T]\r\nAV=1\r\n[S]\r\nAV=9\r\n"},
      {"keys before any section belong to none", u"AV=1\r\n", u"S", u"AV",
       u"AV=1\r\n[S]\r\nAV=9\r\n"},
      {"a longer name that begins with ours is another", u"[S]\r\nAVX=1\r\n", u"S", u"AV",
       u"[S]\r\nAVX=1\r\nAV=9\r\n"},
      {"comments and lines without a value stay", u"[S]\r\n;AV=1\r\nAV\r\n", u"S", u"AV",
       u"[S]\r\n;AV=1\r\nAV\r\nAV=9\r\n"},
      {"bare line feeds stay bare", u"[S]\nAV=1\nx=2\n", u"S", u"AV", u"[S]\nAV=9\nx=2\n"},
      {"a header with blanks and text after its bracket", u" [ S ] ;c\r\nAV=1\r\n", u"S", u"AV",
       u" [ S ] ;c\r\nAV=9\r\n"},
      {"a bracket without its end is no header", u"[S\r\nAV=1\r\n", u"S", u"AV",
       u"[S\r\nAV=1\r\n[S]\r\nAV=9\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Set(c.before, c.section, c.key, u"9"), c.after) << c.what;
  }
}

// The first round creates the section and both keys; the second must find them and replace their
// values. Were a key missed, the text would end with four key lines instead of two.
TEST(ProfileText, TwoKeysInTurnGiveTheFileTheSystemWrites) {
  std::u16string text;
  for (int round = 0; round < 2; ++round) {
    text = Set(text, u"ScreenTint", u"Color", round ? u"255" : u"10");
    text = Set(text, u"ScreenTint", u"AV", round ? u"200" : u"127");
  }
  EXPECT_EQ(text, u"[ScreenTint]\r\nColor=255\r\nAV=200\r\n");
}

TEST(ProfileText, OnlyAsciiLettersFold) {
  // The title's Chinese has no case; a Latin letter beyond ASCII is compared as it is.
  EXPECT_EQ(Set(u"[\u5C4F\u5E55]\r\nav=1\r\n", u"\u5C4F\u5E55", u"AV", u"9"),
            u"[\u5C4F\u5E55]\r\nav=9\r\n");
  // U+00E6 and U+00C6 are the small and capital form of one letter. They are not matched, so a
  // second section is added rather than the first one changed.
  EXPECT_EQ(Set(u"[\u00E6]\r\nAV=1\r\n", u"\u00C6", u"AV", u"9"),
            u"[\u00E6]\r\nAV=1\r\n[\u00C6]\r\nAV=9\r\n");
}

struct RemovalCase {
  const char* what;
  const char16_t* before;
  const char16_t* after;
};

// A section reaches from its header to the next header or the end of the text, so the blank lines
// before the next header go with it. Sections of the same name are all removed, unlike setting a
// key, which touches only the first.
TEST(ProfileText, RemovesEverySectionOfTheNameAndNothingElse) {
  const RemovalCase cases[] = {
      {"a file without it stays", u"[T]\r\nAV=1\r\n", u"[T]\r\nAV=1\r\n"},
      {"an empty file stays", u"", u""},
      {"between two others, with its blank lines",
       u"[A]\r\nx=1\r\n[S]\r\nAV=2\r\n\r\n[B]\r\ny=3\r\n",
       u"[A]\r\nx=1\r\n[B]\r\ny=3\r\n"},
      {"the last one, without a line end", u"[A]\r\nx=1\r\n[S]\r\nAV=2", u"[A]\r\nx=1\r\n"},
      {"named in another case, with blanks", u"[A]\r\n  [ s ]  \r\nAV=2\r\n", u"[A]\r\n"},
      {"every one of the name", u"[S]\r\na=1\r\n[A]\r\nx=1\r\n[S]\r\nb=2\r\n", u"[A]\r\nx=1\r\n"},
      {"a key of that name elsewhere stays", u"[A]\r\nS=1\r\n[SS]\r\nS=2\r\n",
       u"[A]\r\nS=1\r\n[SS]\r\nS=2\r\n"},
      {"lines before the first section stay", u"; note\r\n[S]\r\nAV=2\r\n", u"; note\r\n"},
  };
  for (const RemovalCase& c : cases) {
    EXPECT_EQ(WithoutProfileSection(c.before, u"S"), c.after) << c.what;
  }
}

}  // namespace
}  // namespace st
