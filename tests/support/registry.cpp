/*
 * Reads and writes registry strings and DWORDs, with nullopt standing for no value in both
 * directions: a read returns it on failure, and a write takes it as an order to delete. Both typed
 * writers end in Write, which turns a refusal into an exception. RegistryStringScope is built on
 * the string pair: it reads the old text, writes the new one, and writes the old text again when
 * it goes.
 */
#include "registry.h"

#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

// Removing what is not there already leaves it as asked; anything else must succeed.
void Write(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
           const void* data, DWORD size) {
  LSTATUS status = ERROR_SUCCESS;
  // Null data means delete. An empty string is not null: it still points at its terminator and is
  // stored as a value.
  if (data) {
    status = RegSetKeyValueW(root, key.c_str(), name.c_str(), type, data, size);
  } else {
    status = RegDeleteKeyValueW(root, key.c_str(), name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  }
  if (status != ERROR_SUCCESS) {
    throw std::runtime_error("cannot change a registry value: error " + std::to_string(status));
  }
}

}  // namespace

std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key,
                                               const std::wstring& name, bool expand) {
  const DWORD flags = RRF_RT_REG_SZ | (expand ? 0 : RRF_NOEXPAND);
  DWORD size = 0;
  if (RegGetValueW(root, key.c_str(), name.c_str(), flags, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The first call only measured, in bytes. "abc" reports 8 with its terminator, which gives 4 + 1
  // = 5 characters here. Should the value outgrow this before the second call, that call fails and
  // the result is nullopt.
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
  size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  if (RegGetValueW(root, key.c_str(), name.c_str(), flags, nullptr, data.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Building from the pointer stops at the first null, which drops the terminator and the spare
  // characters.
  return std::wstring(data.data());
}

void WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name,
                         const std::optional<std::wstring>& text, DWORD type) {
  // The size is in bytes and counts the terminator: "abc" gives (3 + 1) * 2 = 8.
  Write(root, key, name, type, text ? text->c_str() : nullptr,
        text ? static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)) : 0);
}

std::optional<DWORD> ReadRegistryDword(HKEY root, const std::wstring& key,
                                       const std::wstring& name) {
  DWORD value = 0, size = sizeof value;
  // The type flag makes a value of another type fail, so it reads as nullopt.
  if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

void WriteRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name,
                        std::optional<DWORD> value) {
  Write(root, key, name, REG_DWORD, value ? &*value : nullptr, sizeof(DWORD));
}

// False also when the key exists but cannot be opened for reading.
bool RegistryKeyExists(HKEY root, const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// previous_ is declared last, so root_, key_ and name_ are ready when it is read. If the write
// throws, no destructor runs.
RegistryStringScope::RegistryStringScope(HKEY root, std::wstring key, std::wstring name,
                                         std::optional<std::wstring> text)
    : root_(root), key_(std::move(key)), name_(std::move(name)),
      previous_(ReadRegistryString(root_, key_, name_)) {
  WriteRegistryString(root_, key_, name_, text);
}

RegistryStringScope::~RegistryStringScope() {
  // An exception leaving a destructor would end the program, so a failed restore passes silently.
  try {
    WriteRegistryString(root_, key_, name_, previous_);
  } catch (...) {
  }
}

}  // namespace desktop
