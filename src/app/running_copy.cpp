#include "running_copy.h"

#include <string>
#include <vector>

#include "app_strings.h"
#include "unique_handle.h"

using namespace st;

namespace {

// A copy that is busy with a box or a menu still answers; one that does not within
// this long is taken for hung.
constexpr UINT kAnswerTimeoutMs = 5000;

struct Candidate {
  HWND wnd;
  long answer;
  ULONGLONG started;
};

struct Search {
  UINT query;
  std::vector<Candidate> found;
};

ULONGLONG ProcessStart(HWND wnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return ~0ULL;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The overlay's class name is common to many programs: only a window that answers the
// query is a copy of this one.
BOOL CALLBACK AskOverlay(HWND wnd, LPARAM lp) noexcept {
  auto& search = *reinterpret_cast<Search*>(lp);
  wchar_t name[16]{};
  if (!GetClassNameW(wnd, name, 16) || lstrcmpW(name, L"TForm1") != 0) return TRUE;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(wnd, search.query, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs,
                           &answer)) {
    return TRUE;
  }
  if (answer == static_cast<DWORD_PTR>(kHoldsTheHotKey) ||
      answer == static_cast<DWORD_PTR>(kRunsWithoutTheHotKey)) {
    search.found.push_back({wnd, static_cast<long>(answer), ProcessStart(wnd)});
  }
  return TRUE;
}

}  // namespace

HWND FindRunningCopy() {
  Search search{RegisterWindowMessageW(std::wstring(kQuickRequestQueryName).c_str()), {}};
  if (search.query == 0) return nullptr;
  EnumWindows(&AskOverlay, reinterpret_cast<LPARAM>(&search));
  const Candidate* chosen = nullptr;
  for (const Candidate& c : search.found) {
    if (c.answer == kHoldsTheHotKey) return c.wnd;
    if (!chosen || c.started < chosen->started) chosen = &c;
  }
  return chosen ? chosen->wnd : nullptr;
}

Delivery SendQuickRequest(HWND copy, const QuickRequest& request) {
  std::vector<std::uint8_t> bytes = EncodeQuickRequest(request);
  COPYDATASTRUCT data{};
  data.dwData = kQuickRequestTag;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = bytes.data();
  DWORD_PTR applied = 0;
  if (!SendMessageTimeoutW(copy, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &applied)) {
    return Delivery::NoAnswer;
  }
  return applied ? Delivery::Applied : Delivery::Refused;
}
