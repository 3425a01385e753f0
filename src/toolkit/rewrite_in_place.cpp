#include "rewrite_in_place.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "fault_injection.h"
#include "unique_handle.h"

namespace st {
namespace {

// Long enough for any other process's rewrite, short enough to be reported.
constexpr DWORD kTurnTimeoutMs = 5000;

// Held while a rewrite runs; named after the file itself, not its path, so that every
// name of a hard-linked file waits for the same turn. Where the turn cannot be had at
// all (another user's copy made it, and it lets no other in), the rewrite goes on
// without it, as every rewrite did before there were turns; only a turn that another
// rewrite holds too long refuses.
class RewriteTurn {
 public:
  explicit RewriteTurn(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return;
    std::wstring name = L"Local\\RewriteInPlace";
    for (const DWORD part : {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow}) {
      name += L'.';
      for (int shift = 28; shift >= 0; shift -= 4) name += L"0123456789ABCDEF"[(part >> shift) & 0xF];
    }
    mutex_.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex_) return;
    // An owner that ended mid-rewrite left old bytes or new ones: the turn is ours.
    const DWORD waited = WaitForSingleObject(mutex_.get(), kTurnTimeoutMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    timedOut_ = !held_;
  }
  ~RewriteTurn() {
    if (held_) ReleaseMutex(mutex_.get());
  }
  RewriteTurn(const RewriteTurn&) = delete;
  RewriteTurn& operator=(const RewriteTurn&) = delete;
  // Another rewrite kept the turn past the time allowed.
  bool TimedOut() const noexcept { return timedOut_; }

 private:
  UniqueKernelHandle mutex_;
  bool held_ = false;
  bool timedOut_ = false;
};

bool ReadAll(HANDLE file, std::string& bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) return false;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t got = 0;
  while (got < bytes.size()) {
    DWORD n = 0;
    if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr)) {
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return true;
}

bool WriteAllAt0(HANDLE file, std::string_view bytes) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  DWORD n = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
         n == bytes.size();
}

}  // namespace

bool RewriteInPlace(const std::wstring& path,
                    const std::function<Rewrite(std::string_view)>& edit) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  EndHereIfAsked(RewriteStep::Opened);
  const RewriteTurn turn(file.get());
  if (turn.TimedOut()) return false;
  EndHereIfAsked(RewriteStep::TurnTaken);
  std::string old;
  if (!ReadAll(file.get(), old)) return false;
  EndHereIfAsked(RewriteStep::Read);
  auto [bytes, filler] = edit(old);
  if (bytes == old) return true;
  // One write over the old bytes; where the new ones are fewer, the filler covers the
  // rest until the end is set, so that no old line's tail ever follows the new text.
  const std::size_t length = bytes.size();
  while (bytes.size() < old.size() && !filler.empty()) bytes += filler;
  bytes.resize(std::max(length, old.size()));
  if (!WriteAllAt0(file.get(), bytes)) return false;
  EndHereIfAsked(RewriteStep::Written);
  if (length < old.size()) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
      return false;
    }
  }
  EndHereIfAsked(RewriteStep::Ended);
  return true;
}

}  // namespace st
