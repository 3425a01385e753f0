#pragma once
#include <windows.h>

namespace st {

// From now on, libraries that the process loads by name come from the system folder
// only, never from the program's folder or the current one. Call first thing at start;
// where the system has no such setting (Windows 7 without its update), the current
// folder at least is taken out of the search.
void RestrictLibrarySearchToSystem() noexcept;

// A system library by name, from the system folder only; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name) noexcept;

}  // namespace st
