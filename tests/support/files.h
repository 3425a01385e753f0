#pragma once
// Files and folders a test makes, reads and leaves nothing of.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// A fresh folder under the temporary directory, removed with all it holds.
class TempFolder {
 public:
  explicit TempFolder(std::wstring_view nameHint = L"st");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const noexcept { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

 private:
  std::wstring path_;
};

// A path as the build names it ("Z:/..." in UTF-8), as Windows spells it.
std::wstring WindowsPath(const char* utf8);
// A whole file's bytes; empty when it cannot be read. Reads to the end, so files that
// report no size, such as those under /proc, come whole too.
std::string ReadFileBytes(const std::wstring& path);
// Throws where it cannot write.
void WriteFileBytes(const std::wstring& path, std::string_view bytes);
bool FileExists(const std::wstring& path);
// The full paths of the files in a folder whose names match a pattern such as L"*.dmp".
std::vector<std::wstring> FilesIn(const std::wstring& folder, std::wstring_view pattern);
// Names in a folder, sorted; empty when it does not exist.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
// Removes a folder and everything in it, read-only files too; nothing when it does not exist.
void RemoveFolder(const std::wstring& folder);

}  // namespace desktop
