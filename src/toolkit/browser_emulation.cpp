#include "browser_emulation.h"

#include <windows.h>

#include <string>

namespace st {
namespace {

constexpr wchar_t kKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

int g_controls = 0;
bool g_added = false;

std::wstring ExecutableName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Adds the value only where none is; says whether it did.
bool AddIfAbsent(const std::wstring& name) noexcept {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool added = false;
  if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
      ERROR_FILE_NOT_FOUND) {
    const DWORD mode = BrowserEmulation::kNewestMode;
    added = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode),
                           sizeof mode) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return added;
}

// Removes the value only while it still holds what was added.
void RemoveIfUnchanged(const std::wstring& name) noexcept {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  DWORD type = 0, mode = 0, size = sizeof mode;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&mode),
                       &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof mode && mode == BrowserEmulation::kNewestMode) {
    RegDeleteValueW(key, name.c_str());
  }
  RegCloseKey(key);
}

}  // namespace

void BrowserEmulation::ControlCreated() noexcept {
  if (g_controls++ > 0) return;
  try {
    g_added = AddIfAbsent(ExecutableName());
  } catch (...) {
    g_added = false;  // no memory for a name: the control renders in its default mode
  }
}

void BrowserEmulation::ControlReleased() noexcept {
  if (g_controls == 0 || --g_controls > 0 || !g_added) return;
  g_added = false;
  try {
    RemoveIfUnchanged(ExecutableName());
  } catch (...) {
  }
}

}  // namespace st
