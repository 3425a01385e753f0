#include "uninstall_front.h"

namespace st {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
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
  // The wizard takes everything after the first "_?=" as the folder: a caller's own
  // would name another, with the rest of the line glued on.
  const std::size_t theirs = switches.find(L"_?=");
  if (theirs != std::wstring_view::npos) switches = switches.substr(0, theirs);
  switches = TrimBlanks(switches);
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

}  // namespace st
