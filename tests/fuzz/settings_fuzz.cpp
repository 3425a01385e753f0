// libFuzzer target for the two rules that take text from outside the program: a settings
// value's text and the module path. Every property aborts on failure, so libFuzzer
// reports it with the input that broke it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "profile_integer.h"
#include "settings_rules.h"
#include "settings_path.h"

namespace {

// Two defaults that differ: a fallback shows as a disagreement, a parsed value cannot.
constexpr std::int32_t kDefaultA = 0x13572468;
constexpr std::int32_t kDefaultB = -0x2468ACE;

// The reader hands over at most this many bytes of a value.
constexpr std::size_t kReadLimit = st::kProfileBufferSize - 1;

struct Read {
  bool parsed;
  std::int32_t value;
};

Read ReadBoth(std::string_view text) {
  const std::int32_t a = st::ReadIntegerText(text, kDefaultA);
  if (a != kDefaultA) return {true, a};
  return {st::ReadIntegerText(text, kDefaultB) == a, a};
}

// What the writer stores is the decimal text; the next start must read the same value.
void CheckDecimalRoundTrip(std::int32_t value) {
  const std::string decimal = std::to_string(value);
  const Read back = ReadBoth(decimal);
  ST_FUZZ_CHECK(back.parsed);
  ST_FUZZ_CHECK(back.value == value);
  const auto direct = st::ParseInteger(decimal);
  ST_FUZZ_CHECK(direct.has_value() && *direct == value);
}

void CheckValueText(std::string_view text) {
  const Read whole = ReadBoth(text);
  if (whole.parsed) CheckDecimalRoundTrip(whole.value);

  if (text.size() > kReadLimit) {
    const Read cut = ReadBoth(text.substr(0, kReadLimit));
    ST_FUZZ_CHECK(whole.parsed == cut.parsed);
    ST_FUZZ_CHECK(!whole.parsed || whole.value == cut.value);
  }

  const auto parsed = st::ParseInteger(text);
  if (parsed) {
    CheckDecimalRoundTrip(*parsed);
    // Blanks before the number are skipped, however many.
    if (text.size() < 256) {
      const auto padded = st::ParseInteger(std::string(3, ' ') + std::string(text));
      ST_FUZZ_CHECK(padded.has_value() && *padded == *parsed);
    }
  }
}

// Puts a number's head so that it ends exactly at the read limit, with the input's tail
// after it: the cut must take the head alone, however the tail would change the parse.
std::string AtTheLimit(std::string_view input) {
  static constexpr std::string_view kPrefixes[] = {"", "-", "+", "$", "-$", "0x", "-0X", "x"};
  const auto selector = static_cast<unsigned char>(input[0]);
  const std::string_view prefix = kPrefixes[selector % std::size(kPrefixes)];
  const bool blanks = (selector & 0x80) != 0;
  const std::string_view rest = input.substr(2);
  const std::size_t split = static_cast<unsigned char>(input[1]) % (rest.size() + 1);
  const std::string_view head = rest.substr(0, split);
  const std::string_view tail = rest.substr(split);

  std::string text;
  const std::size_t used = prefix.size() + head.size();
  const std::size_t fill = used < kReadLimit ? kReadLimit - used : 0;
  if (blanks) text.append(fill, ' ');
  text.append(prefix);
  if (!blanks) text.append(fill, '0');
  text.append(head);
  text.append(tail);
  return text;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }
bool IsDelimiter(wchar_t c) { return c == L'.' || IsSeparator(c); }

// Bytes to UTF-16 code units: ASCII as itself, a byte from 0x80 up as the lead of a
// two-byte unit, so units such as 0x815C (a trail byte that looks like '\') occur often.
std::wstring ToUtf16Units(std::string_view bytes) {
  std::wstring units;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 || i + 1 == bytes.size()) {
      units.push_back(static_cast<wchar_t>(b));
    } else {
      units.push_back(static_cast<wchar_t>((b << 8) | static_cast<unsigned char>(bytes[++i])));
    }
  }
  return units;
}

void CheckSettingsPath(std::wstring_view module) {
  const std::wstring ini = st::SettingsPathForModule(module);
  constexpr std::wstring_view kIni = L".ini";

  ST_FUZZ_CHECK(ini.size() >= kIni.size());
  ST_FUZZ_CHECK(std::wstring_view(ini).substr(ini.size() - kIni.size()) == kIni);

  // The result is the module path with at most its extension taken off, then ".ini".
  const std::wstring_view stem = std::wstring_view(ini).substr(0, ini.size() - kIni.size());
  ST_FUZZ_CHECK(stem.size() <= module.size());
  ST_FUZZ_CHECK(module.substr(0, stem.size()) == stem);

  // What was taken off is exactly the file name's extension: from its last '.', and
  // nothing when the file name has none. The folder part is never touched.
  const std::wstring_view removed = module.substr(stem.size());
  std::size_t nameStart = module.size();
  while (nameStart > 0 && !IsSeparator(module[nameStart - 1])) --nameStart;
  const std::wstring_view name = module.substr(nameStart);
  const bool hasExtension = name.find(L'.') != std::wstring_view::npos;
  ST_FUZZ_CHECK(hasExtension == !removed.empty());
  if (hasExtension) {
    ST_FUZZ_CHECK(removed.front() == L'.');
    ST_FUZZ_CHECK(stem.size() >= nameStart);
    for (const wchar_t c : removed.substr(1)) ST_FUZZ_CHECK(!IsDelimiter(c));
  }

  // The settings path of the settings path is itself.
  ST_FUZZ_CHECK(st::SettingsPathForModule(ini) == ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckValueText(input);
  if (size >= 2) CheckValueText(AtTheLimit(input));
  CheckSettingsPath(ToUtf16Units(input));
  return 0;
}
