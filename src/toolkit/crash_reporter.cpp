#include "crash_reporter.h"

#include <windows.h>

#include <dbghelp.h>

#include <atomic>
#include <utility>

#include "message_box.h"
#include "running_windows.h"

namespace st {
namespace {

using Cleanup = void (*)();
Cleanup g_cleanup = nullptr;
HWND g_cleanupWindow = nullptr;
// Set only by a crashing thread, for the window's thread to take: a request sent by
// another program finds nothing here.
std::atomic<Cleanup> g_requestedCleanup{nullptr};
UINT g_cleanupMessage = 0;
constexpr UINT kCleanupAnswerMs = 2000;
// Made before any crash, so that reporting one allocates little.
std::wstring g_programName;
std::wstring g_dumpPathBase;

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                          PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION,
                                          PMINIDUMP_CALLBACK_INFORMATION);
using SymSetOptionsFn = DWORD(WINAPI*)(DWORD);
using SymInitializeFn = BOOL(WINAPI*)(HANDLE, PCWSTR, BOOL);
using SymCleanupFn = BOOL(WINAPI*)(HANDLE);

bool WriteDump(const std::wstring& path, EXCEPTION_POINTERS* info) {
  // Loaded only when needed: a process that never crashes never maps dbghelp. From
  // the system folder only: a dbghelp.dll beside the program is not the system's.
  using pe::RuntimeFunction;
  auto write = RuntimeFunctionOf<MiniDumpWriteDumpFn>(RuntimeFunction::MiniDumpWriteDump);
  if (!write) return false;
  // A dump needs the module list, not symbols. Left to itself the writer would load
  // every module's symbols first, which takes seconds and more on a loaded machine.
  auto setOptions = RuntimeFunctionOf<SymSetOptionsFn>(RuntimeFunction::SymSetOptions);
  auto initialize = RuntimeFunctionOf<SymInitializeFn>(RuntimeFunction::SymInitializeW);
  auto cleanup = RuntimeFunctionOf<SymCleanupFn>(RuntimeFunction::SymCleanup);
  if (setOptions) setOptions(SYMOPT_DEFERRED_LOADS);
  const bool symbols = initialize && cleanup && initialize(GetCurrentProcess(), nullptr, FALSE);
  bool ok = false;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (write && file != INVALID_HANDLE_VALUE) {
    MINIDUMP_EXCEPTION_INFORMATION mei{GetCurrentThreadId(), info, FALSE};
    ok = write(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
               info ? &mei : nullptr, nullptr, nullptr) != FALSE;
  }
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    // A dump that could not be written is no report: no empty or partial file stays.
    if (!ok) DeleteFileW(path.c_str());
  }
  if (symbols) cleanup(GetCurrentProcess());
  return ok;
}

void RunFatalCleanup(Cleanup cleanup) noexcept {
  const HWND window = g_cleanupWindow;
  if (window && g_cleanupMessage && IsWindow(window) &&
      GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
    g_requestedCleanup.store(cleanup);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, g_cleanupMessage, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                        kCleanupAnswerMs, &ignored);
    // Still here when that thread did not take it: what any thread can give back is
    // given back from this one.
    cleanup = g_requestedCleanup.exchange(nullptr);
    if (!cleanup) return;
  }
  cleanup();
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
  static volatile LONG entered = 0;
  if (InterlockedExchange(&entered, 1)) return EXCEPTION_EXECUTE_HANDLER;
  const std::wstring path = CrashDumpPath();
  const bool written = WriteDump(path, info);
  if (auto cleanup = g_cleanup) {
    g_cleanup = nullptr;
    RunFatalCleanup(cleanup);
  }
  wchar_t code[16];
  wsprintfW(code, L"0x%08X",
            info ? static_cast<unsigned>(info->ExceptionRecord->ExceptionCode) : 0u);
  std::wstring text =
      g_programName + L" stopped after a fatal error (" + std::wstring(code) + L").\n\n";
  text += written ? L"A crash report was written to:\n" + path
                  : L"No crash report could be written to:\n" + path;
  TopmostMessageBox(nullptr, text.c_str(), g_programName.c_str(),
                    MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallCrashReporter(std::wstring programName, std::wstring dumpPathBase) {
  g_programName = std::move(programName);
  g_dumpPathBase = std::move(dumpPathBase);
  SetUnhandledExceptionFilter(&OnUnhandledException);
}

void SetFatalCleanup(void (*cleanup)()) noexcept { g_cleanup = cleanup; }

void SetFatalCleanupWindow(HWND window) noexcept {
  // Registered, so that no message of another meaning can be taken for it.
  if (!g_cleanupMessage) g_cleanupMessage = RegisterWindowMessageW(L"StFatalCleanupRequest");
  g_cleanupWindow = window;
}

bool HandleFatalCleanupRequest(UINT msg) noexcept {
  if (msg == 0 || msg != g_cleanupMessage) return false;
  if (Cleanup cleanup = g_requestedCleanup.exchange(nullptr)) cleanup();
  return true;
}

std::wstring CrashDumpPath() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t stamp[32];
  wsprintfW(stamp, L"-%04u%02u%02u-%02u%02u%02u.dmp", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
            t.wSecond);
  return g_dumpPathBase + stamp;
}

}  // namespace st
