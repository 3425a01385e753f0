#pragma once
#include <windows.h>

#include "api_floor.h"
#include "windows_version.h"

namespace st {

// The one place that knows what this Windows offers: its version, the functions the
// program looks up at run time rather than import, and the libraries it loads by name.

// The version and build this Windows really is, from ntdll's RtlGetVersion, which a
// manifest without a supportedOS entry cannot make answer for an older Windows.
WindowsVersion RunningWindows() noexcept;

// A function of the table's runtime part, or null where this Windows lacks it. Its
// library is loaded from the system folder where the process has not loaded it yet,
// and stays loaded.
void* RuntimeFunctionAddress(pe::RuntimeFunction function) noexcept;

template <class Fn>
Fn RuntimeFunctionOf(pe::RuntimeFunction function) noexcept {
  return reinterpret_cast<Fn>(RuntimeFunctionAddress(function));
}

// From now on, libraries that the process loads by name come from the system folder
// only, never from the program's folder or the current one. Call first thing at start;
// where the system has no such setting (Windows 7 without its update), the current
// folder at least is taken out of the search.
void RestrictLibrarySearchToSystem() noexcept;

// A system library by name, from the system folder only; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name) noexcept;

// For the program's test variant only, called first thing: from then on a function
// whose documented minimum is newer than the running Windows resolves to nothing, as
// it would on that Windows itself. Wine, which pretends any version, exports them all.
void HideFunctionsNewerThanRunningWindows() noexcept;

// In-process tests answer RunningWindows with a version of their own; null gives the
// system's answer back.
void ReplaceRunningWindows(const WindowsVersion* standIn) noexcept;

}  // namespace st
