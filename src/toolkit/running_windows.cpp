#include "running_windows.h"

#include <iterator>
#include <string>

namespace st {
namespace {

bool g_hideNewer = false;
bool g_replaced = false;
WindowsVersion g_standIn;

WindowsVersion AskTheSystem() noexcept {
  // The kernel's own record: GetVersionEx would answer by the manifest's declarations.
  struct VersionInfo {
    ULONG size, major, minor, build, platform;
    WCHAR servicePack[128];
  } info{};
  info.size = sizeof info;
  using RtlGetVersionFn = LONG(WINAPI*)(VersionInfo*);
  const auto get = RuntimeFunctionOf<RtlGetVersionFn>(pe::RuntimeFunction::RtlGetVersion);
  if (!get || get(&info) != 0) return pe::kSupportedFloor;
  return {info.major, info.minor, info.build};
}

// Without allocating: the crash reporter asks too. ntdll and kernel32 are in every
// process from its start (and loading a library asks kernel32 first); any other comes
// from the system folder, whatever of that name may be loaded from elsewhere.
HMODULE LibraryOf(std::string_view dll) noexcept {
  wchar_t name[32]{};
  if (dll.size() >= std::size(name)) return nullptr;
  for (std::size_t i = 0; i < dll.size(); ++i) name[i] = static_cast<unsigned char>(dll[i]);
  if (dll == "ntdll.dll" || dll == "kernel32.dll") return GetModuleHandleW(name);
  return LoadSystemLibrary(name);
}

}  // namespace

WindowsVersion RunningWindows() noexcept {
  if (g_replaced) return g_standIn;
  static const WindowsVersion version = AskTheSystem();
  return version;
}

void* RuntimeFunctionAddress(pe::RuntimeFunction function) noexcept {
  // RtlGetVersion is how the version is learnt: asking the version for it would recurse.
  if (g_hideNewer && function != pe::RuntimeFunction::RtlGetVersion &&
      !pe::Provides(RunningWindows(), function)) {
    return nullptr;
  }
  const pe::ApiMinimum& entry = pe::DocumentedMinimum(function);
  const HMODULE module = LibraryOf(entry.dll);
  if (!module) return nullptr;
  // The table's names are string literals, so each ends in a null.
  return reinterpret_cast<void*>(GetProcAddress(module, entry.function.data()));
}

void HideFunctionsNewerThanRunningWindows() noexcept { g_hideNewer = true; }

void ReplaceRunningWindows(const WindowsVersion* standIn) noexcept {
  g_replaced = standIn != nullptr;
  if (standIn) g_standIn = *standIn;
}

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
