/*
 * Builds and reads the command lines that pass between the uninstall front, the wizard's copy and
 * the front's own copy. Switches for the wizard go through one cut and trim, both when its line is
 * written and when it is judged silent, so the two answers concern the same text. The removal line
 * is written and parsed by a matching pair, and a change to the format of one must be made in the
 * other.
 */
#include "uninstall_front.h"

#include <iterator>
#include <utility>

namespace st {
namespace {

constexpr std::wstring_view kFrontRemovalSwitch = L"/REMOVEFRONT=";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The wizard takes everything after the first "_?=" as the folder: a caller's own
// would name another, with the rest of the line glued on.
std::wstring_view SwitchesForTheWizard(std::wstring_view switches) {
  // "/S _?=D:\x" comes out as "/S", leaving the folder marker to WizardCommandLine alone.
  const std::size_t theirs = switches.find(L"_?=");
  if (theirs != std::wstring_view::npos) switches = switches.substr(0, theirs);
  return TrimBlanks(switches);
}

// The front's own name, whatever letter case the file system gave it.
bool IsTheFrontsName(std::wstring_view path) {
  // The leading backslash makes the whole file name match: "C:\a\myuninstall.exe" fails.
  constexpr std::wstring_view kName = L"\\uninstall.exe";
  // Something must precede the backslash, and the substr below needs a path at least this long.
  if (path.size() <= kName.size()) return false;
  path = path.substr(path.size() - kName.size());
  for (std::size_t i = 0; i < kName.size(); ++i) {
    wchar_t c = path[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// Writes one space and an opening quote before the text, the exact separator ParseFrontRemoval
// expects. Nothing is escaped, so a quote inside the text would end it early.
void AppendQuoted(std::wstring& line, std::wstring_view text) {
  line += L" \"";
  line += text;
  line += L'"';
}

}  // namespace

std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine) {
  std::size_t end = 0;
  if (!commandLine.empty() && commandLine.front() == L'"') {
    // Searched from 1 to pass the opening quote. A name whose quote never closes takes the whole
    // line and leaves no arguments.
    const std::size_t close = commandLine.find(L'"', 1);
    end = close == std::wstring_view::npos ? commandLine.size() : close + 1;
  } else {
    while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  }
  return TrimBlanks(commandLine.substr(end));
}

std::wstring WizardCommandLine(std::wstring_view wizardCopy, std::wstring_view switches,
                               std::wstring_view installFolder) {
  switches = SwitchesForTheWizard(switches);
  std::wstring line = L"\"";
  line += wizardCopy;
  line += L"\" ";
  if (!switches.empty()) {
    line += switches;
    line += L' ';
  }
  // Stays last: the unquoted folder runs to the end of the line, spaces included.
  line += L"_?=";
  line += installFolder;
  return line;
}

bool WizardRunsSilently(std::wstring_view switches) {
  // NSIS's own reading: words split at spaces alone, a quoted word runs to its closing
  // quote, and "/D=" ends the switches.
  switches = SwitchesForTheWizard(switches);
  std::size_t at = 0;
  while (at < switches.size()) {
    while (at < switches.size() && switches[at] == L' ') ++at;
    wchar_t end = L' ';
    if (at < switches.size() && switches[at] == L'"') {
      ++at;
      end = L'"';
    }
    // Holds the rest of the line, not just one word, so the test below also looks at the character
    // after "/S": "/Silent" does not count.
    const std::wstring_view word = switches.substr(at);
    if (word.starts_with(L"/S") && (word.size() == 2 || word[2] == L' ')) return true;
    // Only an unquoted "/D=" stops the search; a "/S" after it belongs to the folder's text.
    if (end == L' ' && word.starts_with(L"/D=")) return false;
    at = switches.find(end, at);
    if (at == std::wstring_view::npos) break;
    // Steps over the space or closing quote that ended the word.
    ++at;
  }
  return false;
}

std::wstring FrontRemovalCommandLine(std::wstring_view copy, const FrontRemoval& removal) {
  std::wstring line = L"\"";
  line += copy;
  line += L"\" ";
  line += kFrontRemovalSwitch;
  line += std::to_wstring(removal.frontProcess);
  AppendQuoted(line, removal.file);
  for (const std::wstring& folder : removal.folders) AppendQuoted(line, folder);
  return line;
}

std::optional<FrontRemoval> ParseFrontRemoval(std::wstring_view arguments) {
  // Compared exactly, letter case included, as the writer emits a fixed spelling.
  if (!arguments.starts_with(kFrontRemovalSwitch)) return std::nullopt;
  arguments.remove_prefix(kFrontRemovalSwitch.size());
  FrontRemoval removal;
  std::uint64_t handle = 0;
  std::size_t digits = 0;
  for (; digits < arguments.size() && arguments[digits] >= L'0' && arguments[digits] <= L'9';
       ++digits) {
    handle = handle * 10 + static_cast<std::uint64_t>(arguments[digits] - L'0');
    // Checked at each digit, so the 64-bit value cannot overflow however many follow: 4294967295
    // passes, 4294967296 is refused.
    if (handle > 0xFFFFFFFFu) return std::nullopt;
  }
  // Zero is refused along with a missing number, since it is no usable handle.
  if (digits == 0 || handle == 0) return std::nullopt;
  removal.frontProcess = static_cast<std::uint32_t>(handle);
  arguments.remove_prefix(digits);

  std::vector<std::wstring> paths;
  while (!arguments.empty()) {
    // Exactly one space and a quote must open each path. Any other text between paths or after the
    // last one refuses the whole request.
    if (!arguments.starts_with(L" \"")) return std::nullopt;
    arguments.remove_prefix(2);
    const std::size_t close = arguments.find(L'"');
    // An empty path or an unclosed quote refuses everything, rather than dropping one item.
    if (close == 0 || close == std::wstring_view::npos) return std::nullopt;
    paths.emplace_back(arguments.substr(0, close));
    arguments.remove_prefix(close + 1);
  }
  // The first path is the file and must be present; the folders after it may be none.
  if (paths.empty() || !IsTheFrontsName(paths.front())) return std::nullopt;
  removal.file = std::move(paths.front());
  // Moved in the order given, which is the order of removal.
  removal.folders.assign(std::make_move_iterator(paths.begin() + 1),
                         std::make_move_iterator(paths.end()));
  return removal;
}

}  // namespace st
