#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// No program can delete its own file, so the front's last step is a copy of itself that
// waits for the front's process to end, then deletes the front's file and removes the
// folders named after it where they are empty. The copy is opened to be deleted by the
// system once its own process has ended too.
struct FrontRemoval {
  std::uint32_t frontProcess = 0;  // an inherited handle's value
  std::wstring file;
  std::vector<std::wstring> folders;  // in the order they are removed
};

// The copy's command line: its name in quotes, the switch with the handle's value, then
// the file and the folders, each in quotes.
std::wstring FrontRemovalCommandLine(std::wstring_view copy, const FrontRemoval& removal);

// The removal that arguments (what follows the program's name) ask for, or nullopt where
// they are not exactly what FrontRemovalCommandLine writes, or name another file than an
// uninstall.exe: no other file is ever deleted this way.
std::optional<FrontRemoval> ParseFrontRemoval(std::wstring_view arguments);

}  // namespace st
