#include "running_copy.h"

#include <string>

#include "app_strings.h"
#include "unique_handle.h"

using namespace st;

namespace {

// A copy that is busy with a box or a menu still answers; one that does not within
// this long is taken for hung.
constexpr UINT kAnswerTimeoutMs = 5000;

bool IsOverlayClass(HWND wnd) {
  wchar_t name[16]{};
  return GetClassNameW(wnd, name, 16) && lstrcmpW(name, L"TForm1") == 0;
}

ULONGLONG ProcessStart(HWND wnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return ~0ULL;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

BOOL CALLBACK CollectMarked(HWND wnd, LPARAM lp) noexcept {
  auto& copies = *reinterpret_cast<std::vector<RunningCopy>*>(lp);
  if (!IsOverlayClass(wnd)) return TRUE;
  const auto mark = reinterpret_cast<LONG_PTR>(GetPropW(wnd, kCopyMarkName));
  if (mark != kMarkedCopy && mark != kMarkedKeyHolder) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != GetCurrentProcessId()) copies.push_back({wnd, pid, mark == kMarkedKeyHolder});
  return TRUE;
}

struct Search {
  UINT query;
  std::vector<RunningCopy> found;
};

// Earlier versions mark nothing: only a window of the overlay's class, which many
// programs share, that answers the query is one of theirs.
BOOL CALLBACK AskUnmarkedOverlay(HWND wnd, LPARAM lp) noexcept {
  auto& search = *reinterpret_cast<Search*>(lp);
  if (!IsOverlayClass(wnd)) return TRUE;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(wnd, search.query, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs,
                           &answer)) {
    return TRUE;
  }
  if (answer == static_cast<DWORD_PTR>(kHoldsTheHotKey) ||
      answer == static_cast<DWORD_PTR>(kRunsWithoutTheHotKey)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    search.found.push_back({wnd, pid, answer == static_cast<DWORD_PTR>(kHoldsTheHotKey)});
  }
  return TRUE;
}

// The holder, else the oldest.
HWND Choose(const std::vector<RunningCopy>& copies) {
  HWND chosen = nullptr;
  ULONGLONG chosenStart = ~0ULL;
  for (const RunningCopy& c : copies) {
    if (c.holdsSettingsKey) return c.overlay;
    const ULONGLONG start = ProcessStart(c.overlay);
    if (!chosen || start < chosenStart) chosen = c.overlay, chosenStart = start;
  }
  return chosen;
}

}  // namespace

void MarkCopy(HWND overlay, bool holdsSettingsKey) {
  SetPropW(overlay, kCopyMarkName,
           reinterpret_cast<HANDLE>(holdsSettingsKey ? kMarkedKeyHolder : kMarkedCopy));
}

void UnmarkCopy(HWND overlay) noexcept { RemovePropW(overlay, kCopyMarkName); }

std::vector<RunningCopy> OtherRunningCopies() {
  std::vector<RunningCopy> copies;
  EnumWindows(&CollectMarked, reinterpret_cast<LPARAM>(&copies));
  return copies;
}

HWND FindRunningCopy() {
  const std::vector<RunningCopy> marked = OtherRunningCopies();
  if (!marked.empty()) return Choose(marked);
  Search search{RegisterWindowMessageW(std::wstring(kQuickRequestQueryName).c_str()), {}};
  if (search.query == 0) return nullptr;
  EnumWindows(&AskUnmarkedOverlay, reinterpret_cast<LPARAM>(&search));
  return Choose(search.found);
}

Delivery SendQuickRequest(HWND copy, const QuickRequest& request) {
  // The query first: one that goes unanswered leaves no request waiting in a hung copy,
  // to take effect after its user was told it failed.
  DWORD_PTR answer = 0;
  const auto send = [&](UINT msg, LPARAM lParam) {
    SetLastError(ERROR_SUCCESS);
    return SendMessageTimeoutW(copy, msg, 0, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               kAnswerTimeoutMs, &answer) != 0;
  };
  // The system's user interface privilege isolation keeps a program's messages from a
  // copy that runs at a higher integrity level.
  const auto unanswered = [] {
    return GetLastError() == ERROR_ACCESS_DENIED ? Delivery::HigherIntegrity : Delivery::NoAnswer;
  };
  const UINT query = RegisterWindowMessageW(std::wstring(kQuickRequestQueryName).c_str());
  if (query == 0 || !send(query, 0)) return unanswered();
  std::vector<std::uint8_t> bytes = EncodeQuickRequest(request);
  COPYDATASTRUCT data{};
  data.dwData = kQuickRequestTag;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = bytes.data();
  if (!send(WM_COPYDATA, reinterpret_cast<LPARAM>(&data))) return unanswered();
  switch (answer) {
    case kRequestApplied:
      return Delivery::Applied;
    case kRequestAppliedNotSaved:
      return Delivery::AppliedNotSaved;
    default:
      return Delivery::Refused;
  }
}
