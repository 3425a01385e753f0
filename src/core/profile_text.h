#pragma once
#include <string>
#include <string_view>

namespace st {

// Sets one key of a profile (INI) file's text the way the system's profile writer does,
// changing nothing else: the key's line in the first section of that name becomes
// "key=value" under the key's own spelling; a missing key goes after the section's
// last line that is not blank; a missing section goes at the end. Names match after
// their blanks are trimmed, ignoring the case of ASCII letters. The text is UTF-16, as
// the system reads a file of any encoding into.
std::u16string WithProfileValue(std::u16string_view text, std::u16string_view section,
                                std::u16string_view key, std::u16string_view value);

// The text without any section of that name: each header line, the lines up to the next
// header, and nothing else. A section the text lacks leaves it as it is.
std::u16string WithoutProfileSection(std::u16string_view text, std::u16string_view section);

}  // namespace st
