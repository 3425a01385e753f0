// Measures one pair of runs, ScreenTint against the floor (and the floor with a browser
// control), from outside the programs, as the system sees them. Prints one line per
// figure: "bench run=N prog=P key=value", for scripts/bench to tabulate.
//
//   measure.exe --screentint X.exe --floor F.exe [--floor-web W.exe] [--run N]
//               [--idle-seconds 60] [--floor-first] [--warm-up]
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop.h"
#include "geometry.h"
#include "settings_rules.h"

namespace {

using desktop::ClassName;
using desktop::Printable;

// QueryPerformanceCounter in milliseconds since a fixed origin.
double NowMs() {
  static const LONGLONG freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(freq);
}

int g_run = 0;
bool g_quiet = false;

void Print(const char* prog, const char* key, const std::string& value) {
  if (g_quiet) return;
  std::printf("bench run=%d prog=%s %s=%s\n", g_run, prog, key, value.c_str());
  std::fflush(stdout);
}

std::string Fixed(double v, int decimals = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// ---- The Linux side of a Wine process, read through Wine's Z: drive ----------------------

std::vector<std::wstring> Subdirectories(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && fd.cFileName[0] >= L'0' &&
        fd.cFileName[0] <= L'9') {
      names.emplace_back(fd.cFileName);
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

// Wine shows a program's Windows path as its Linux command line; the fresh folder each
// run uses makes it unique. Only processes not in `known` are looked at. Empty when there
// is no /proc (real Windows).
std::wstring FindUnixPid(const std::wstring& exePath, const std::vector<std::wstring>& known) {
  std::string needle = Printable(exePath);
  std::transform(needle.begin(), needle.end(), needle.begin(), ::tolower);
  for (const std::wstring& pid : Subdirectories(L"Z:\\proc")) {
    if (std::find(known.begin(), known.end(), pid) != known.end()) continue;
    std::string cmd = desktop::ReadFileBytes(L"Z:\\proc\\" + pid + L"\\cmdline");
    std::replace(cmd.begin(), cmd.end(), '\0', ' ');
    std::transform(cmd.begin(), cmd.end(), cmd.begin(), ::tolower);
    if (cmd.find(needle) != std::string::npos) return pid;
  }
  return {};
}

// CPU time and scheduling counts of one Linux thread.
struct ThreadCounts {
  unsigned long long cpuNs = 0;       // schedstat: time on a CPU
  unsigned long long timeslices = 0;  // schedstat: times the thread was put on a CPU
  unsigned long long voluntary = 0;   // blocking waits
};

// The process's threads by Linux thread id; empty without /proc.
using SchedSample = std::map<std::wstring, ThreadCounts>;

unsigned long long StatusField(const std::string& status, const char* key) {
  const auto at = status.find(key);
  return at == std::string::npos ? 0 : std::strtoull(status.c_str() + at + std::strlen(key), nullptr, 10);
}

SchedSample SampleSched(const std::wstring& unixPid) {
  SchedSample s;
  if (unixPid.empty()) return s;
  const std::wstring tasks = L"Z:\\proc\\" + unixPid + L"\\task";
  for (const std::wstring& tid : Subdirectories(tasks)) {
    const std::string sched = desktop::ReadFileBytes(tasks + L"\\" + tid + L"\\schedstat");
    unsigned long long run = 0, wait = 0, slices = 0;
    if (std::sscanf(sched.c_str(), "%llu %llu %llu", &run, &wait, &slices) != 3) continue;
    const std::string status = desktop::ReadFileBytes(tasks + L"\\" + tid + L"\\status");
    s[tid] = {run, slices, StatusField(status, "\nvoluntary_ctxt_switches:")};
  }
  return s;
}

// What the threads did between two samples. A thread that ended in between took its
// last counts with it: those are missing, and `ended` says how many threads did so.
struct SchedDelta {
  ThreadCounts total;
  int threads = 0, started = 0, ended = 0;
};

SchedDelta Difference(const SchedSample& begin, const SchedSample& end) {
  SchedDelta d;
  for (const auto& [tid, e] : end) {
    const auto b = begin.find(tid);
    const ThreadCounts from = b == begin.end() ? ThreadCounts{} : b->second;
    d.total.cpuNs += e.cpuNs - from.cpuNs;
    d.total.timeslices += e.timeslices - from.timeslices;
    d.total.voluntary += e.voluntary - from.voluntary;
    ++d.threads;
    if (b == begin.end()) ++d.started;
  }
  for (const auto& entry : begin) d.ended += end.count(entry.first) ? 0 : 1;
  return d;
}

// ---- One program under measurement --------------------------------------------------------

class Target {
 public:
  Target(const char* name, const std::wstring& exe) : name_(name) {
    folder_ = std::make_unique<desktop::TempFolder>(std::wstring(L"bench-") +
                                                    std::wstring(name, name + std::strlen(name)));
    // Every program runs under the product's file name, so that paths match in length.
    exePath_ = *folder_ / L"ScreenTint.exe";
    if (!CopyFileW(exe.c_str(), exePath_.c_str(), FALSE)) {
      throw std::runtime_error("cannot copy " + Printable(exe));
    }
  }
  ~Target() {
    if (Running()) Close();
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  const char* Name() const noexcept { return name_; }
  double StartedAt() const noexcept { return startedAt_; }
  const std::wstring& UnixPid() const noexcept { return unixPid_; }

  // Starts the program and polls its main thread's windows every millisecond until
  // the overlay is visible with its layered attributes set.
  void Start() {
    const std::vector<std::wstring> known = Subdirectories(L"Z:\\proc");
    startedAt_ = NowMs();
    process_.emplace(exePath_, L"", desktop::StartOptions{.folder = folder_->Path()});
    const double lookup = NowMs();
    unixPid_ = FindUnixPid(exePath_, known);
    Print(name_, "pid_lookup_ms", Fixed(NowMs() - lookup, 2));

    std::map<std::wstring, double> firstSeen;
    std::optional<double> visible;
    const double deadline = startedAt_ + 20000;
    for (unsigned poll = 0; !visible && NowMs() < deadline && Running(); ++poll) {
      for (HWND w : Windows()) {
        const std::wstring cls = ClassName(w);
        if (!firstSeen.count(cls)) firstSeen[cls] = NowMs() - startedAt_;
        if (!overlay_ && IsOverlay(w)) {
          overlay_ = w;
          visible = NowMs() - startedAt_;
        }
      }
      if (poll % 10 == 0) TrackPeak();
      if (!visible) Sleep(1);
    }
    // CPU time until then barely depends on what else the machine is doing.
    const SchedSample cpu = SampleSched(unixPid_);
    Print(name_, "startup_ms", visible ? Fixed(*visible) : "n/a");
    Print(name_, "startup_cpu_ms",
          visible && !cpu.empty() ? Fixed(Difference({}, cpu).total.cpuNs / 1e6) : "n/a");
    Print(name_, "startup_threads", std::to_string(cpu.size()));
    // The order in which the windows appeared splits the start-up into its stages.
    std::vector<std::pair<double, std::wstring>> order;
    for (const auto& [cls, ms] : firstSeen) order.emplace_back(ms, cls);
    std::sort(order.begin(), order.end());
    for (const auto& [ms, cls] : order) {
      Print(name_, ("window_ms." + Printable(cls)).c_str(), Fixed(ms));
    }
    if (unixPid_.empty()) unixPid_ = FindUnixPid(exePath_, known);
  }

  // Waits until `until`, following the private bytes' peak every 10 ms on the way.
  void SettleUntil(double until) {
    while (NowMs() < until) {
      TrackPeak();
      Sleep(10);
    }
  }

  // Private bytes now and at their peak, as GetProcessMemoryInfo reports them. Wine
  // reports another process's private bytes as PagefileUsage only (its anonymous resident
  // memory) and no peak of its own, so the peak is also followed by sampling.
  void SampleMemory() {
    const auto pmc = MemoryCounters();
    if (!pmc) {
      Print(name_, "private_kb", "n/a");
      return;
    }
    const SIZE_T settled = pmc->PrivateUsage ? pmc->PrivateUsage : pmc->PagefileUsage;
    TrackPeak();
    Print(name_, "private_kb", std::to_string(settled / 1024));
    Print(name_, "peak_private_kb",
          std::to_string(std::max<SIZE_T>(pmc->PeakPagefileUsage, peakPrivate_) / 1024));
    Print(name_, "working_set_kb", std::to_string(pmc->WorkingSetSize / 1024));
    Print(name_, "peak_working_set_kb", std::to_string(pmc->PeakWorkingSetSize / 1024));
    if (!unixPid_.empty()) {
      const std::string status = desktop::ReadFileBytes(L"Z:\\proc\\" + unixPid_ + L"\\status");
      Print(name_, "linux_rss_anon_kb", std::to_string(StatusField(status, "RssAnon:")));
    }
  }

  // User plus kernel time, in 100 ns units, as GetProcessTimes reports it.
  unsigned long long CpuTime() const {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process_->Handle(), &created, &exited, &kernel, &user)) return 0;
    auto value = [](FILETIME t) {
      return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return value(kernel) + value(user);
  }

  bool Running() const { return process_ && process_->Running(); }

  // Top-level windows of the program's main thread, where all of its windows live.
  std::vector<HWND> Windows() const { return desktop::WindowsOfThread(process_->MainThreadId()); }

  HWND VisibleWindowOfClass(std::wstring_view cls) const {
    for (HWND w : Windows()) {
      if (IsWindowVisible(w) && ClassName(w) == cls) return w;
    }
    return nullptr;
  }

  // Ends the program as a user would (its overlay's close), then by force.
  void Close() {
    if (overlay_) PostMessageW(overlay_, WM_CLOSE, 0, 0);
    if (!process_->Wait(desktop::Ms(10000))) {
      Print(name_, "close", "killed");
      process_->End();
    }
  }

 private:
  std::optional<PROCESS_MEMORY_COUNTERS_EX> MemoryCounters() const {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process_->Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc),
                              sizeof pmc)) {
      return std::nullopt;
    }
    return pmc;
  }

  void TrackPeak() {
    if (const auto pmc = MemoryCounters()) {
      peakPrivate_ = std::max({peakPrivate_, pmc->PrivateUsage, pmc->PagefileUsage});
    }
  }

  static bool IsOverlay(HWND w) {
    if (!IsWindowVisible(w) || !(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_LAYERED)) return false;
    COLORREF key;
    BYTE alpha;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(w, &key, &alpha, &flags) && (flags & LWA_ALPHA);
  }

  const char* name_;
  std::unique_ptr<desktop::TempFolder> folder_;
  std::wstring exePath_;
  std::optional<desktop::Process> process_;
  double startedAt_ = 0;
  HWND overlay_ = nullptr;
  std::wstring unixPid_;
  SIZE_T peakPrivate_ = 0;
};

// Starts a program and samples its memory 5 s after CreateProcess.
void StartAndSettle(Target& t) {
  t.Start();
  t.SettleUntil(t.StartedAt() + 5000);
  t.SampleMemory();
}

// ---- Idle: the same window of time for every program still running -------------------------

// Figures are scaled to one minute and printed under `prefix` ("idle" or "early_idle").
void MeasureIdle(const std::vector<Target*>& targets, double ms, const std::string& prefix) {
  struct Begin {
    unsigned long long cpu;
    SchedSample sched;
  };
  std::vector<Begin> begin;
  const double from = NowMs();
  for (Target* t : targets) begin.push_back({t->CpuTime(), SampleSched(t->UnixPid())});
  Sleep(static_cast<DWORD>(ms));
  const double perMinute = 60000.0 / (NowMs() - from);
  auto key = [&](const char* name) { return (prefix + "_" + name); };
  for (std::size_t i = 0; i < targets.size(); ++i) {
    Target& t = *targets[i];
    Print(t.Name(), key("cpu_ms").c_str(),
          Fixed((t.CpuTime() - begin[i].cpu) / 1e4 * perMinute, 2));
    const SchedSample end = SampleSched(t.UnixPid());
    if (begin[i].sched.empty() || end.empty()) {
      Print(t.Name(), key("sched_cpu_ms").c_str(), "n/a");
      Print(t.Name(), key("wakeups").c_str(), "n/a");
      continue;
    }
    const SchedDelta d = Difference(begin[i].sched, end);
    Print(t.Name(), key("sched_cpu_ms").c_str(), Fixed(d.total.cpuNs / 1e6 * perMinute, 3));
    // A thread that blocks must be woken to run again: its voluntary switches count the
    // wake-ups. Preemptions, and so time slices, depend on the machine's other load.
    Print(t.Name(), key("wakeups").c_str(), Fixed(d.total.voluntary * perMinute, 1));
    Print(t.Name(), key("timeslices").c_str(), Fixed(d.total.timeslices * perMinute, 1));
    Print(t.Name(), key("threads").c_str(), std::to_string(d.threads));
    Print(t.Name(), key("threads_started").c_str(), std::to_string(d.started));
    Print(t.Name(), key("threads_ended").c_str(), std::to_string(d.ended));
  }
}

// ---- Apply: from pressing "应用" with a new colour to the screen showing it ---------------------

constexpr POINT kProbe{40, 40};
constexpr COLORREF kDefaultTint = RGB(10, 0, 0);
// Cell 9 of the grid is red 0x0000FF; it is stored plus the offset of 10 and painted as
// the overlay's rule says.
constexpr int kRedCell = 9;
constexpr COLORREF kAppliedRed =
    static_cast<COLORREF>(st::OverlayPaintColor(st::EncodeOverlayColor(0x0000FF)));

HWND FindChildWithText(HWND parent, const std::wstring& text) {
  return desktop::ChildWindow(parent, [&](HWND w) { return desktop::WindowText(w) == text; });
}

// The cell's centre on the screen: from the grid's own window when it has one, else
// from its place in the dialog's description (16, 28, 96 x 96 at 96 dpi, 4 x 4 cells).
POINT GridCellCentre(HWND dialog, int cell) {
  const int dpi = [] {
    HDC dc = GetDC(nullptr);
    const int v = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return v > 0 ? v : 96;
  }();
  const RECT client = desktop::ClientRectOnScreen(dialog);
  RECT grid{client.left + st::ScaleFrom96(16, dpi), client.top + st::ScaleFrom96(28, dpi), 0, 0};
  grid.right = grid.left + st::ScaleFrom96(96, dpi);
  grid.bottom = grid.top + st::ScaleFrom96(96, dpi);
  const POINT centre{(grid.left + grid.right) / 2, (grid.top + grid.bottom) / 2};
  POINT inDialog = centre;
  ScreenToClient(dialog, &inDialog);
  const HWND child = ChildWindowFromPointEx(dialog, inDialog, CWP_SKIPINVISIBLE);
  if (child && child != dialog) grid = desktop::WindowRect(child);
  const int row = cell / 4, col = cell % 4;
  return {grid.left + (grid.right - grid.left) * (2 * col + 1) / 8,
          grid.top + (grid.bottom - grid.top) * (2 * row + 1) / 8};
}

void MeasureApply(Target& app) {
  const char* name = app.Name();
  auto notAvailable = [&](const char* why) {
    Print(name, "apply_ms", "n/a");
    Print(name, "apply_note", why);
  };
  if (desktop::ScreenPixel(kProbe.x, kProbe.y) != kDefaultTint) return notAvailable("probe-not-tinted");
  desktop::PressKeys({VK_CONTROL, VK_MENU, 'R'});
  HWND dialog = nullptr;
  desktop::WaitUntil([&] { return (dialog = app.VisibleWindowOfClass(L"TfrmOptions")) != nullptr; },
                     desktop::Ms(5000), desktop::Ms(5));
  if (!dialog) return notAvailable("no-settings-dialog");
  desktop::Pump(desktop::Ms(300));

  const POINT cell = GridCellCentre(dialog, kRedCell);
  desktop::Click(cell.x, cell.y);
  const HWND apply = FindChildWithText(dialog, L"应用");
  if (!apply) return notAvailable("no-apply-button");
  const RECT b = desktop::WindowRect(apply);
  desktop::MoveMouse((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  desktop::Pump(desktop::Ms(200));

  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  const double pressed = NowMs();
  SendInput(2, in, sizeof(INPUT));
  std::optional<double> shown;
  while (!shown && NowMs() - pressed < 5000) {
    if (desktop::ScreenPixel(kProbe.x, kProbe.y) == kAppliedRed) {
      shown = NowMs() - pressed;
    } else {
      Sleep(1);
    }
  }
  Print(name, "apply_ms", shown ? Fixed(*shown) : "n/a");
  if (!shown) Print(name, "apply_note", "colour-not-shown");
  desktop::WaitUntil([&] { return !app.VisibleWindowOfClass(L"TfrmOptions"); }, desktop::Ms(3000));
}

struct Options {
  std::wstring screenTint, floor, floorWeb;
  int idleSeconds = 60;
  bool floorFirst = false;
  bool warmUp = false;
};

Options Parse(int argc, wchar_t** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    auto next = [&]() -> std::wstring {
      if (i + 1 >= argc) throw std::runtime_error("missing value after " + Printable(a));
      return argv[++i];
    };
    if (a == L"--screentint") o.screenTint = next();
    else if (a == L"--floor") o.floor = next();
    else if (a == L"--floor-web") o.floorWeb = next();
    else if (a == L"--run") g_run = _wtoi(next().c_str());
    else if (a == L"--idle-seconds") o.idleSeconds = _wtoi(next().c_str());
    else if (a == L"--floor-first") o.floorFirst = true;
    else if (a == L"--warm-up") o.warmUp = true;
    else throw std::runtime_error("unknown option " + Printable(a));
  }
  if (o.screenTint.empty() || o.floor.empty()) throw std::runtime_error("--screentint and --floor are needed");
  return o;
}

// One unrecorded start of each program, so that the first recorded one does not pay for
// a cold file cache and Wine's first-use set-up.
void WarmUp(const Options& o) {
  g_quiet = true;
  for (const std::wstring* exe : {&o.screenTint, &o.floor, &o.floorWeb}) {
    if (exe->empty()) continue;
    Target t("warm-up", *exe);
    t.Start();
    t.Close();
  }
  g_quiet = false;
}

int Main(int argc, wchar_t** argv) {
  const Options o = Parse(argc, argv);
  if (o.warmUp) WarmUp(o);
  Target app("screentint", o.screenTint);
  Target floor("floor", o.floor);
  Target* order[2] = {&app, &floor};
  if (o.floorFirst) std::swap(order[0], order[1]);
  StartAndSettle(*order[0]);
  StartAndSettle(*order[1]);

  // The browser control's own share, measured while the pair waits for the media window.
  if (!o.floorWeb.empty()) {
    Target web("floor-web", o.floorWeb);
    StartAndSettle(web);
    web.Close();
  }
  if (o.idleSeconds > 0) {
    // The wait for the media window is idle too, with no timer due before 30 s.
    const double early = app.StartedAt() + 29500 - NowMs();
    if (early >= 5000) MeasureIdle({&app, &floor}, early, "early_idle");
    // The minute begins once the media window has come up at 30 s (or would have).
    desktop::WaitUntil([&] { return app.VisibleWindowOfClass(L"TForm3") != nullptr; },
                       desktop::Ms(std::max<long long>(0, static_cast<long long>(app.StartedAt() + 31000 - NowMs()))),
                       desktop::Ms(50));
    const double mediaShown = NowMs() - app.StartedAt();
    Print("screentint", "media_shown_ms", app.VisibleWindowOfClass(L"TForm3") ? Fixed(mediaShown, 0) : "n/a");
    Sleep(1500);
    MeasureIdle({&app, &floor}, o.idleSeconds * 1000.0, "idle");
  }
  floor.Close();
  desktop::Pump(desktop::Ms(300));
  MeasureApply(app);
  app.Close();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "measure: %s\n", e.what());
    return 2;
  }
}
