// libFuzzer target for what reaches the program from another process: the request's
// bytes as the running copy receives them, and the command line's words. Every property
// aborts on failure, so libFuzzer reports it with the input that broke it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "quick_request.h"

namespace {

using Words = std::vector<std::wstring>;

// The rules again, from the format's description rather than from the decoder.
bool IsValidStep(const st::QuickStep& step) {
  const auto action = static_cast<unsigned>(step.action);
  if (action == 1) return step.value >= 1 && step.value <= 255;
  if (action == 2) return step.value <= 15;
  return action >= 3 && action <= 8 && step.value == 0;
}

bool IsMonitorStep(const st::QuickStep& step) { return static_cast<unsigned>(step.action) == 9; }

// All, 1 to 64, the primary or the cursor's.
bool IsValidMonitor(std::uint16_t value) { return value <= 64 || value >= 0xFFFE; }

// A Monitor step only first, with at least one other step after it.
void CheckValidRequest(const st::QuickRequest& request) {
  ST_FUZZ_CHECK(!request.empty());
  ST_FUZZ_CHECK(request.size() <= st::kMaxQuickSteps);
  const bool onAMonitor = IsMonitorStep(request[0]);
  if (onAMonitor) {
    ST_FUZZ_CHECK(request.size() >= 2);
    ST_FUZZ_CHECK(IsValidMonitor(request[0].value));
  }
  for (std::size_t i = onAMonitor ? 1 : 0; i < request.size(); ++i) {
    ST_FUZZ_CHECK(IsValidStep(request[i]));
  }
}

void CheckMessageBytes(const std::uint8_t* data, std::size_t size) {
  const auto request = st::DecodeQuickRequest(data, size);
  if (!request) return;
  CheckValidRequest(*request);
  // Version 1 for what copies from before monitors were chosen read, 2 with a monitor.
  ST_FUZZ_CHECK(data[4] == (IsMonitorStep((*request)[0]) ? 2 : 1) && data[5] == 0);
  // Only one encoding is accepted: the one the sender writes.
  const std::vector<std::uint8_t> again = st::EncodeQuickRequest(*request);
  ST_FUZZ_CHECK(again.size() == size);
  ST_FUZZ_CHECK(std::equal(again.begin(), again.end(), data));
}

// Words split at spaces; two spaces in a row give an empty word, as a quoted "" would.
Words SplitWords(std::wstring_view text) {
  Words words;
  if (text.empty()) return words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L' ') {
      words.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

std::wstring WidenBytes(std::string_view bytes) {
  std::wstring text;
  for (const char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return text;
}

// Lenient UTF-8, as a user types it: a byte that starts no valid sequence is U+FFFD.
std::wstring FromUtf8(std::string_view bytes) {
  std::wstring text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    }
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto trail = static_cast<unsigned char>(bytes[i + k]);
      valid = (trail & 0xC0) == 0x80;
      code = (code << 6) | (trail & 0x3F);
    }
    if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF)) valid = false;
    if (!valid) {
      text.push_back(static_cast<wchar_t>(0xFFFD));
      ++i;
      continue;
    }
    text.push_back(static_cast<wchar_t>(code));  // the fuzzer's wchar_t holds any code point
    i += length;
  }
  return text;
}

// ASCII letters in upper case and the other prefix: neither may change the outcome.
Words Respelled(const Words& words) {
  Words respelled = words;
  for (std::wstring& word : respelled) {
    for (wchar_t& c : word) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    if (!word.empty() && word[0] == L'/') {
      word[0] = L'-';
    } else if (!word.empty() && word[0] == L'-') {
      word[0] = L'/';
    }
  }
  return respelled;
}

// Choosing the monitors leaves the other steps as they are: a good line read without its
// /monitor gives the same steps, and one without it gains a Monitor step in front.
void CheckMonitorChangesNothingElse(const Words& words, const st::QuickRequest& request) {
  if (IsMonitorStep(request[0])) {
    const st::ParsedCommandLine rest = st::ParseCommandLine(Words(words.begin() + 1, words.end()));
    ST_FUZZ_CHECK(!rest.error && !rest.listMonitors);
    ST_FUZZ_CHECK(rest.request == st::QuickRequest(request.begin() + 1, request.end()));
  } else if (request.size() < st::kMaxQuickSteps) {
    Words onAll = words;
    onAll.insert(onAll.begin(), L"/monitor:all");
    const st::ParsedCommandLine withMonitor = st::ParseCommandLine(onAll);
    st::QuickRequest expected = request;
    expected.insert(expected.begin(), st::QuickStep{st::QuickAction::Monitor, 0});
    ST_FUZZ_CHECK(!withMonitor.error && withMonitor.request == expected);
  }
}

void CheckCommandLine(const Words& words) {
  const st::ParsedCommandLine parsed = st::ParseCommandLine(words);
  ST_FUZZ_CHECK(!(parsed.error && (!parsed.request.empty() || parsed.listMonitors)));
  if (parsed.error) {
    const st::CommandLineError& error = *parsed.error;
    ST_FUZZ_CHECK(std::find(words.begin(), words.end(), error.argument) != words.end());
    ST_FUZZ_CHECK(error.message.find(error.argument) != std::wstring::npos);
    ST_FUZZ_CHECK(error.message.size() >= 2);
    ST_FUZZ_CHECK(error.message.compare(error.message.size() - 2, 2, L"\r\n") == 0);
  } else if (parsed.listMonitors) {
    // The list asks nothing of the running copy, and comes alone.
    ST_FUZZ_CHECK(words.size() == 1 && parsed.request.empty());
  } else {
    // One step a word, each valid, and it arrives as it was sent.
    ST_FUZZ_CHECK(parsed.request.size() == words.size());
    if (!parsed.request.empty()) {
      CheckValidRequest(parsed.request);
      const std::vector<std::uint8_t> sent = st::EncodeQuickRequest(parsed.request);
      const auto back = st::DecodeQuickRequest(sent.data(), sent.size());
      ST_FUZZ_CHECK(back.has_value() && *back == parsed.request);
      CheckMonitorChangesNothingElse(words, parsed.request);
    }
  }

  const st::ParsedCommandLine again = st::ParseCommandLine(Respelled(words));
  ST_FUZZ_CHECK(again.error.has_value() == parsed.error.has_value());
  ST_FUZZ_CHECK(again.request == parsed.request);
  ST_FUZZ_CHECK(again.listMonitors == parsed.listMonitors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckMessageBytes(data, size);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckCommandLine(SplitWords(FromUtf8(input)));
  CheckCommandLine(SplitWords(WidenBytes(input)));
  return 0;
}
