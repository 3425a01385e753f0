/*
 * Edits the text of an INI file held in memory by scanning it line by line and copying the
 * untouched parts as they are. WithProfileValue returns as soon as it has replaced or inserted the
 * key, and WithoutProfileSection copies each line that is not in a dropped section. Both recognise
 * headers through the same Profile helpers, so they agree on where a section begins.
 */
#include "profile_text.h"

#include <cstddef>
#include <optional>

namespace st {
namespace {

using Char = char16_t;
using String = std::u16string;
using View = std::u16string_view;

struct Profile {
  static bool Blank(Char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
  }
  static View Trim(View s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
  }
  static Char Folded(Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; }

  static bool SameName(View a, View b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
  }

  // The name a section header line gives, if it is one.
  static std::optional<View> SectionName(View line) {
    const View t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // Searches from the end, so "[a]b]" names "a]b", and text after the last bracket is ignored.
    // The match is at least at index 1, because index 0 holds the opening bracket.
    const std::size_t close = t.rfind(u']');
    if (close == View::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
  }

  // The key a "key=value" line names, if it is one.
  static std::optional<View> KeyName(View line) {
    // The first equals sign splits the line: "a=b=c" names "a".
    const std::size_t equals = line.find(u'=');
    if (equals == View::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
  }
};

}  // namespace

String WithProfileValue(View text, View section, View key, View value) {
  const Profile profile;
  const String newline = u"\r\n";
  const auto keyLine = [&](View name) {
    String line(name);
    line += Char('=');
    line += value;
    return line;
  };

  bool inSection = false;
  // Where a missing key goes: after the section's last line that is not blank.
  std::optional<std::size_t> insertAt;
  bool insertAfterUnendedLine = false;
  // Reads insertAt, so it may run only once inSection is true; the matching header sets both.
  const auto insertKey = [&] {
    String out(text.substr(0, *insertAt));
    // The line before the new key ended with the text and not with a line feed, so without this
    // break the key would be joined to it.
    if (insertAfterUnendedLine) out += newline;
    out += keyLine(key) + newline;
    out += text.substr(*insertAt);
    return out;
  };

  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineFeed = text.find(Char('\n'), start);
    const bool ended = lineFeed != View::npos;
    const std::size_t end = ended ? lineFeed : text.size();
    const View line = text.substr(start, end - start);
    const std::size_t next = ended ? end + 1 : end;

    if (const auto header = profile.SectionName(line)) {
      // The next header closes the first matching section, even if it has the same name; later
      // sections are not searched.
      if (inSection) return insertKey();
      inSection = profile.SameName(*header, section);
      // The header counts as a place to insert after, so an empty section gets the key directly
      // below it.
      if (inSection) insertAt = next, insertAfterUnendedLine = !ended;
    } else if (inSection) {
      if (const auto name = profile.KeyName(line); name && profile.SameName(*name, key)) {
        // Lines are cut at the line feed, so a CRLF line still ends in a carriage return, which
        // has to be put back. "Key = 1" becomes "Key=2" with its old line ending.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        String out(text.substr(0, start));
        out += keyLine(*name);
        if (carriageReturn) out += Char('\r');
        out += text.substr(end);
        return out;
      }
      // Blank lines leave the insertion point alone, so the gap before the next header stays below
      // the new key.
      if (!Profile::Trim(line).empty()) insertAt = next, insertAfterUnendedLine = !ended;
    }
    start = next;
  }
  if (inSection) return insertKey();

  String out(text);
  // Keeps the new header off an unfinished last line, without starting an empty file with a blank
  // one.
  if (!out.empty() && out.back() != '\n') out += newline;
  out += Char('[');
  out += section;
  out += Char(']');
  out += newline + keyLine(key) + newline;
  return out;
}

String WithoutProfileSection(View text, View section) {
  const Profile profile;
  String out;
  bool dropping = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineFeed = text.find(Char('\n'), start);
    const std::size_t next = lineFeed == View::npos ? text.size() : lineFeed + 1;
    // Here the line includes its line feed, so appending it keeps the ending; SectionName trims it
    // away.
    const View line = text.substr(start, next - start);
    if (const auto header = profile.SectionName(line)) {
      // Set anew at each header, so repeated sections of that name all go, and lines before the
      // first header stay.
      dropping = profile.SameName(*header, section);
    }
    if (!dropping) out += line;
    start = next;
  }
  return out;
}

}  // namespace st
