#include "uninstall_front.h"


namespace st {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The wizard takes everything after the first "_?=" as the folder: a caller's own
// would name another, with the rest of the line glued on.
std::wstring_view SwitchesForTheWizard(std::wstring_view switches) {
  const std::size_t theirs = switches.find(L"_?=");
  if (theirs != std::wstring_view::npos) switches = switches.substr(0, theirs);
  return TrimBlanks(switches);
}

}  // namespace

std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine) {
  std::size_t end = 0;
  if (!commandLine.empty() && commandLine.front() == L'"') {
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
    const std::wstring_view word = switches.substr(at);
    if (word.starts_with(L"/S") && (word.size() == 2 || word[2] == L' ')) return true;
    if (end == L' ' && word.starts_with(L"/D=")) return false;
    at = switches.find(end, at);
    if (at == std::wstring_view::npos) break;
    ++at;
  }
  return false;
}

}  // namespace st
