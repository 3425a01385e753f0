#pragma once
// A registry string value set for a test's duration, and put back as it was after.
#include <windows.h>

#include <optional>
#include <string>

namespace desktop {

class RegistryStringScope {
 public:
  // Sets the value; with no text, removes it for the scope.
  RegistryStringScope(HKEY root, std::wstring key, std::wstring name,
                      std::optional<std::wstring> text);
  ~RegistryStringScope();
  RegistryStringScope(const RegistryStringScope&) = delete;
  RegistryStringScope& operator=(const RegistryStringScope&) = delete;

  static std::optional<std::wstring> Read(HKEY root, const std::wstring& key,
                                          const std::wstring& name);
  // Throws where the system refuses.
  static void Write(HKEY root, const std::wstring& key, const std::wstring& name,
                    const std::optional<std::wstring>& text);

 private:
  HKEY root_;
  std::wstring key_, name_;
  std::optional<std::wstring> previous_;
};

}  // namespace desktop
