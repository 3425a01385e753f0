#include "shell_open.h"

#include <shellapi.h>

#include "exceptions.h"

namespace st {

bool OpenWebAddress(HWND owner, const std::wstring& url) noexcept {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = url.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

std::wstring WindowsFolderFile(std::wstring_view name) {
  // The system's own folder, also for a user of a terminal server whose
  // GetWindowsDirectory is a private one.
  std::wstring folder(MAX_PATH, L'\0');
  UINT n = Win32Check(GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
  if (n >= folder.size()) {
    folder.resize(n);
    n = Win32Check(GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
  }
  folder.resize(n);
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder.append(name);
}

}  // namespace st
