/*
 * Holds one registry string at a chosen text for the lifetime of an object. The constructor reads
 * the old text before it writes the new one, and the destructor writes the old text back, where
 * nullopt stands for a value to remove. Read and Write are static, so they also serve without a
 * scope.
 */
#include "registry_value.h"

#include <stdexcept>
#include <vector>

namespace desktop {

// The read in the initialiser list must come before the write in the body, or the test's own text
// would be saved as the old one.
RegistryStringScope::RegistryStringScope(HKEY root, std::wstring key, std::wstring name,
                                         std::optional<std::wstring> text)
    : root_(root), key_(std::move(key)), name_(std::move(name)), previous_(Read(root_, key_, name_)) {
  Write(root_, key_, name_, text);
}

RegistryStringScope::~RegistryStringScope() {
  // Write throws on refusal, and an exception must not leave a destructor.
  try {
    Write(root_, key_, name_, previous_);
  } catch (...) {
  }
}

std::optional<std::wstring> RegistryStringScope::Read(HKEY root, const std::wstring& key,
                                                      const std::wstring& name) {
  DWORD size = 0;
  if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // size is in bytes: a two-letter text reports 6, giving 3 + 1 = 4 characters. The vector starts
  // zeroed, so the text is terminated even past what the call fills in.
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
  size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data.data());
}

void RegistryStringScope::Write(HKEY root, const std::wstring& key, const std::wstring& name,
                                const std::optional<std::wstring>& text) {
  LSTATUS status = ERROR_SUCCESS;
  // An empty text is still written, as a lone terminator of 2 bytes; only nullopt deletes.
  if (text) {
    status = RegSetKeyValueW(root, key.c_str(), name.c_str(), REG_SZ, text->c_str(),
                             static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)));
  } else {
    status = RegDeleteKeyValueW(root, key.c_str(), name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  }
  if (status != ERROR_SUCCESS) {
    throw std::runtime_error("cannot change a registry value: error " + std::to_string(status));
  }
}

}  // namespace desktop
