#pragma once
#include <string>
#include <string_view>

namespace st {

// The uninstall front (uninstall.exe) runs a copy of the uninstall wizard in place of
// the install folder and waits for it. These are its rules for the wizard's command line.

// What follows the program's name on a command line, by the rule Windows programs read
// it with: a name in quotes ends at the closing quote, one without at the first space
// or tab. Leading blanks of the rest are dropped.
std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine);

// The wizard's command line: the copy's name in quotes, the caller's switches up to any
// "_?=" of theirs, then "_?=" and the install folder, last and unquoted, as the wizard
// requires.
std::wstring WizardCommandLine(std::wstring_view wizardCopy, std::wstring_view switches,
                               std::wstring_view installFolder);

// Whether the wizard, given these switches as WizardCommandLine passes them, runs
// without pages: it takes "/S" only as a word of its own, unquoted and in capitals,
// between spaces.
bool WizardRunsSilently(std::wstring_view switches);

}  // namespace st
