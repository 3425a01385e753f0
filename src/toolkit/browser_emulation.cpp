#include "browser_emulation.h"

#include <windows.h>

#include <optional>

#include "barrier.h"
#include "module_path.h"

namespace st {
namespace {

constexpr wchar_t kKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// Under the program's own key: one value per executable name, the mode added for it.
constexpr wchar_t kRecordSubkey[] = L"\\FeatureBrowserEmulation";
// Long enough for any other copy's few registry calls, short enough for a crash.
constexpr DWORD kLockTimeout = 5000;

std::wstring g_recordKey;
int g_controls = 0;
// Open while this copy counts on the value: the other copies see it by its name.
HANDLE g_presence = nullptr;

std::wstring ExecutableName() {
  const std::wstring path = ProgramFilePath();
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Kernel object names for the copies of one executable name, which the registry
// compares without case.
std::wstring ObjectName(const wchar_t* kind, std::wstring exe) {
  CharLowerBuffW(exe.data(), static_cast<DWORD>(exe.size()));
  return std::wstring(L"Local\\FeatureBrowserEmulation.") + kind + L"." + exe;
}

// Held around every look at and change of the value and the record, by every copy.
class CopiesLock {
 public:
  explicit CopiesLock(const std::wstring& exe)
      : mutex_(CreateMutexW(nullptr, FALSE, ObjectName(L"Lock", exe).c_str())) {
    if (!mutex_) return;
    // A copy that died holding it leaves it abandoned, and so free.
    const DWORD got = WaitForSingleObject(mutex_, kLockTimeout);
    held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  ~CopiesLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  CopiesLock(const CopiesLock&) = delete;
  CopiesLock& operator=(const CopiesLock&) = delete;
  bool Held() const noexcept { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

std::optional<DWORD> ReadDword(const std::wstring& key, const std::wstring& name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// Whether anything at all is stored under that name, of whatever type.
bool ValuePresent(const std::wstring& key, const std::wstring& name) {
  return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY, nullptr, nullptr,
                      nullptr) != ERROR_FILE_NOT_FOUND;
}

bool WriteDword(const std::wstring& key, const std::wstring& name, DWORD value) {
  return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &value,
                         sizeof value) == ERROR_SUCCESS;
}

// Removes the key and then each parent that is left empty, up to the top-level one.
void PruneEmptyKeys(std::wstring key) {
  for (size_t cut; (cut = key.find_last_of(L'\\')) != std::wstring::npos; key.resize(cut)) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) {
      continue;
    }
    DWORD subkeys = 1, values = 1;
    RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(h);
    if (subkeys != 0 || values != 0 || RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()) != ERROR_SUCCESS) {
      return;
    }
  }
}

void Begin() {
  const std::wstring exe = ExecutableName();
  if (exe.empty() || g_recordKey.empty()) return;
  const std::wstring record = g_recordKey + kRecordSubkey;
  CopiesLock lock(exe);
  if (!lock.Held()) return;
  g_presence = CreateEventW(nullptr, TRUE, FALSE, ObjectName(L"Copies", exe).c_str());
  if (!g_presence) return;
  // Present and recorded: another copy's, or one a killed copy left, taken over.
  // Present and not recorded: the user's, kept as it is.
  if (ValuePresent(kKey, exe)) return;
  // The record first: a copy killed between the two leaves a record and no value.
  if (WriteDword(record, exe, BrowserEmulation::kNewestMode)) {
    WriteDword(kKey, exe, BrowserEmulation::kNewestMode);
  }
}

void End() {
  if (!g_presence) return;
  const std::wstring exe = ExecutableName();
  CopiesLock lock(exe);
  CloseHandle(g_presence);
  g_presence = nullptr;
  if (!lock.Held()) return;
  // Another copy still counts on it.
  if (const HANDLE other = OpenEventW(SYNCHRONIZE, FALSE, ObjectName(L"Copies", exe).c_str())) {
    CloseHandle(other);
    return;
  }
  const std::wstring record = g_recordKey + kRecordSubkey;
  const std::optional<DWORD> added = ReadDword(record, exe);
  if (!added) return;
  // Changed since it was added: someone else's now.
  if (ReadDword(kKey, exe) == added) RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, exe.c_str());
  RegDeleteKeyValueW(HKEY_CURRENT_USER, record.c_str(), exe.c_str());
  PruneEmptyKeys(record);
}

}  // namespace

void BrowserEmulation::SetRecordKey(std::wstring key) { g_recordKey = std::move(key); }

void BrowserEmulation::ControlCreated() noexcept {
  if (g_controls++ > 0) return;
  // Without memory for a name the control renders in its default mode, and says why.
  Barrier([] { Begin(); }, [] {});
}

void BrowserEmulation::ControlReleased() noexcept {
  if (g_controls == 0 || --g_controls > 0) return;
  ProcessEnding();
}

void BrowserEmulation::ProcessEnding() noexcept {
  Barrier([] { End(); }, [] {});
}

}  // namespace st
