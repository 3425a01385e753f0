#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace st {

// Asks the shell to open a web address in the user's browser, with owner as the owner
// window. The address is the thing opened, never a parameter on a command line that
// another program parses, so no part of it can be read as a switch. Says whether the
// shell took it.
bool OpenWebAddress(HWND owner, const std::wstring& url) noexcept;

// A file in the Windows folder, by its full path, so that no copy of it elsewhere (the
// program's own folder, the current one) can be taken for it.
std::wstring WindowsFolderFile(std::wstring_view name);

}  // namespace st
