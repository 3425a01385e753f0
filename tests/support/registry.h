#pragma once
// Registry values read and written from outside, as the program under test finds them.
#include <windows.h>

#include <optional>
#include <string>

namespace desktop {

// A string value. A REG_EXPAND_SZ one comes expanded, or, with expand false, does not
// count: only REG_SZ does.
std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key,
                                               const std::wstring& name, bool expand = true);
// Writes the value, making its key where needed, or with no text removes it. Throws
// where the system refuses.
void WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name,
                         const std::optional<std::wstring>& text, DWORD type = REG_SZ);
std::optional<DWORD> ReadRegistryDword(HKEY root, const std::wstring& key,
                                       const std::wstring& name);
// The same for a DWORD value.
void WriteRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name,
                        std::optional<DWORD> value);
bool RegistryKeyExists(HKEY root, const std::wstring& key);

// A string value set for a test's duration, and put back as it was after.
class RegistryStringScope {
 public:
  // Sets the value; with no text, removes it for the scope.
  RegistryStringScope(HKEY root, std::wstring key, std::wstring name,
                      std::optional<std::wstring> text);
  ~RegistryStringScope();
  RegistryStringScope(const RegistryStringScope&) = delete;
  RegistryStringScope& operator=(const RegistryStringScope&) = delete;

 private:
  HKEY root_;
  std::wstring key_, name_;
  std::optional<std::wstring> previous_;
};

}  // namespace desktop
