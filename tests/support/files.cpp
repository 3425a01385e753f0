/*
 * Handles the files and folders that tests work with: converting paths, reading and writing whole
 * files, listing, and deleting trees. Reading and listing report failure as an empty result, so a
 * missing file looks like an empty one, while a failed write or temp folder creation throws. A
 * TempFolder owns its directory from construction to destruction.
 */
#include "files.h"

#include <shellapi.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace desktop {

std::wstring WindowsPath(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  // The length -1 makes the count include the closing NUL: "a/b" gives n = 4 and a string of 3. A
  // failed conversion gives 0 and so an empty path.
  std::wstring path(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, path.data(), n);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

TempFolder::TempFolder(std::wstring_view hint) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static unsigned counter = 0;
  for (;;) {
    // Process id, tick count and a counter shared by all instances keep names apart, between test
    // processes running at once as well.
    path_ = std::wstring(base) + std::wstring(hint) + L"-" +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) +
            L"-" + std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temp folder");
  }
}

TempFolder::~TempFolder() {
  // SHFileOperation wants a double-NUL-terminated list.
  std::wstring from = path_;
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // Keeps the shell from opening any dialog, which would stall an unattended run; the result of
  // the deletion is not looked at.
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

std::string ReadFileBytes(const std::wstring& path) {
  // Sharing for writing lets a file be read while another process still has it open to write, so
  // the content may end in the middle of a line.
  const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(f);
  return out;
}

void WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  std::ofstream f(path.c_str(), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed through the write, so this one check covers both.
  if (!f) throw std::runtime_error("cannot write a test file");
}

// True for a folder as well.
bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// With the pattern "*" the entries "." and ".." are included; FolderEntries filters them out.
std::vector<std::wstring> FilesIn(const std::wstring& folder, std::wstring_view pattern) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW((folder + L"\\" + std::wstring(pattern)).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    found.push_back(folder + L"\\" + fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return found;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const std::wstring& path : FilesIn(folder, L"*")) {
    // Cuts off the folder and the backslash that FilesIn put after it.
    std::wstring name = path.substr(folder.size() + 1);
    if (name != L"." && name != L"..") names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Works depth first, because RemoveDirectoryW takes only an empty folder. A missing folder is no
// error.
void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveFolder(path);
    } else {
      // A read-only file would refuse deletion, so its attributes are reset first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &fd));
  // Closed before the removal, as an open search keeps the folder in use.
  FindClose(find);
  RemoveDirectoryW(folder.c_str());
}

}  // namespace desktop
