#include "system_library.h"

#include <string>

#include "running_windows.h"

namespace st {
namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

// The search flags and SetDefaultDllDirectories came with the same update; a Windows
// without the function refuses the flags.
SetDefaultDllDirectoriesFn SetDefaultDirectories() noexcept {
  return RuntimeFunctionOf<SetDefaultDllDirectoriesFn>(pe::RuntimeFunction::SetDefaultDllDirectories);
}

}  // namespace

void RestrictLibrarySearchToSystem() noexcept {
  const auto setDefault = SetDefaultDirectories();
  if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) noexcept {
  if (SetDefaultDirectories()) {
    if (const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      return module;
    }
    // A system without the search flags refuses them as a bad parameter: the library
    // is named by its full path there instead.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  }
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  try {
    const std::wstring path = std::wstring(folder, n) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace st
