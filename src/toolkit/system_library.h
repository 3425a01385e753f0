#pragma once
#include <windows.h>

namespace st {

// Takes the current folder out of the search for libraries loaded by name. (Restricting
// the default search to the system folder, SetDefaultDllDirectories, made the settings
// dialog outlive its close under Wine 8, so every library the program loads by name is
// loaded through LoadSystemLibrary instead.)
void TakeCurrentFolderOutOfLibrarySearch() noexcept;

// A system library by name, from the system folder only; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name) noexcept;

}  // namespace st
