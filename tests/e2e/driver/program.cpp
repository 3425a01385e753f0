/*
 * Puts a copy of the program in a folder, starts it, ends it and picks its own calls out of Wine's
 * trace. Both constructors finish in Start, which creates the process the other methods work on;
 * the first owns a temporary folder, the second borrows its sibling's, so the sibling has to live
 * longer. TracedCalls depends on two earlier steps: Start notes the trace's size, and
 * WaitForOverlay notes where the image lies.
 */
#include "program.h"

#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

std::wstring CallTracePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"ST_CALL_TRACE", path, MAX_PATH);
  // When the path doesn't fit, the call returns the size it needs, so a large n means path holds
  // nothing usable.
  if (n == 0 || n >= MAX_PATH) {
    throw std::runtime_error(
        "a call trace needs ST_CALL_TRACE: run under tests/e2e/with_call_trace.sh");
  }
  return path;
}

std::uint64_t CallTraceSize() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // A trace that doesn't exist yet counts as empty, so reading begins at its start.
  if (!GetFileAttributesExW(CallTracePath().c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// This program's environment with Wine's relay trace asked for, which Wine starts where
// the program's environment asks for it.
std::vector<wchar_t> TracingEnvironment() {
  std::vector<wchar_t> environment;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of null-terminated strings closed by an empty one; the + 1 steps over, and
  // copies, each terminator. An inherited WINEDEBUG is left out so that the one added below is the
  // only one.
  for (const wchar_t* v = block; *v; v += wcslen(v) + 1) {
    if (_wcsnicmp(v, L"WINEDEBUG=", 10) != 0)
      environment.insert(environment.end(), v, v + wcslen(v) + 1);
  }
  FreeEnvironmentStringsW(block);
  const std::wstring relay = L"WINEDEBUG=-all,+relay";
  environment.insert(environment.end(), relay.c_str(), relay.c_str() + relay.size() + 1);
  // The second null in a row ends the whole block.
  environment.push_back(L'\0');
  return environment;
}

}  // namespace

std::wstring BuiltPath(const char* path) { return desktop::WindowsPath(path); }

std::wstring TestProgramPath() { return BuiltPath(ST_TEST_PROGRAM); }
std::wstring OlderWindowsProgramPath() { return BuiltPath(ST_OLDER_WINDOWS_PROGRAM); }
std::wstring CrashesProgramPath() { return BuiltPath(ST_CRASHES_PROGRAM); }
std::wstring ThreadCrashesProgramPath() { return BuiltPath(ST_THREAD_CRASHES_PROGRAM); }
std::wstring EndsMidSaveProgramPath() { return BuiltPath(ST_ENDS_MID_SAVE_PROGRAM); }
std::wstring LaunchRecorderPath() { return BuiltPath(ST_LAUNCH_RECORDER); }
std::wstring AtomLeakerPath() { return BuiltPath(ST_ATOM_LEAKER); }

Program::Program(const LaunchOptions& options) {
  ownFolder_ = std::make_unique<desktop::TempFolder>(options.folderHint);
  folder_ = ownFolder_->Path();
  const std::wstring source = options.exe.empty() ? BuiltPath(ST_PROGRAM) : options.exe;
  if (!CopyFileW(source.c_str(), ExePath().c_str(), FALSE)) {
    throw std::runtime_error("cannot copy the program: CopyFileW failed with error " +
                             std::to_string(GetLastError()));
  }
  if (options.ini) desktop::WriteFileBytes(IniPath(), *options.ini);
  // A hard link can't replace an existing file, so giving both ini and iniLinkedTo ends in this
  // exception.
  if (!options.iniLinkedTo.empty() &&
      !CreateHardLinkW(IniPath().c_str(), options.iniLinkedTo.c_str(), nullptr)) {
    throw std::runtime_error("cannot link the settings file: error " +
                             std::to_string(GetLastError()));
  }
  for (const std::wstring& file : options.besideIt) {
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    const std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
    if (!CopyFileW(file.c_str(), (folder_ + L"\\" + name).c_str(), FALSE)) {
      throw std::runtime_error("cannot copy a file beside the program");
    }
  }
  Start(options);
}

Program::Program(const Program& sibling, const LaunchOptions& options) : folder_(sibling.folder_) {
  Start(options);
}

void Program::Start(const LaunchOptions& options) {
  std::vector<wchar_t> environment;
  if (options.traceCalls) {
    // Measured before the process exists, so that calls traced for earlier copies are skipped and
    // none of this copy's are.
    traceStart_ = CallTraceSize();
    environment = TracingEnvironment();
  }
  desktop::StartOptions start{.folder = folder_};
  if (options.useShowState) start.showState = options.showState;
  // Only a pointer is handed over: the vector has to stay alive and unchanged until the process
  // has been created.
  if (!environment.empty()) start.environment = environment.data();
  start.errorOutput = options.errorOutput;
  start.output = options.output;
  start.withoutConsole = options.withoutConsole;
  process_.emplace(ExePath(), options.arguments, start);
}

Program::~Program() {
  // Closing runs the program's own cleanup, so no hotkey atom or tray icon is left
  // behind for the next test's copy.
  if (Running() && !Close(5s)) Kill();
}

bool Program::Running() const { return process_ && process_->Running(); }

bool Program::Close(Ms timeout) {
  // With no overlay nothing is posted, and the result depends on the program ending by itself in
  // time.
  if (HWND overlay = FindWindowOfClass(L"TForm1")) PostMessageW(overlay, WM_CLOSE, 0, 0);
  return WaitForExit(timeout);
}

bool Program::WaitForExit(Ms timeout) { return process_->Wait(timeout).has_value(); }

DWORD Program::ExitCode() const { return process_->ExitCode(); }

void Program::Kill() { process_->End(); }

std::vector<TracedCall> Program::TracedCalls() const {
  if (!traceStart_) throw std::logic_error("the copy was started without a call trace");
  if (imageEnd_ == 0)
    throw std::logic_error("the copy's image was never seen: wait for its overlay");
  // "0138:Call user32.SetWindowDisplayAffinity(0001006e,00000011) ret=7b07c561"
  std::vector<TracedCall> calls;
  const std::string all = desktop::ReadFileBytes(CallTracePath());
  // The min keeps substr from throwing if the file is now shorter than it was at the start.
  std::istringstream lines(all.substr(std::min<std::size_t>(all.size(), *traceStart_)));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find(":Call ");
    if (call == std::string::npos) continue;
    const std::size_t open = line.find('(', call);
    // Searched from the end, because a text argument can hold a bracket of its own.
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    // Six is the length of ":Call ". In the line above call is 4 and open is 41, so the name is
    // the 31 characters from 10.
    TracedCall traced{line.substr(call + 6, open - call - 6), {}, 0};
    const std::size_t ret = line.find(" ret=", close);
    if (ret != std::string::npos)
      traced.returnAddress = std::strtoull(line.c_str() + ret + 5, nullptr, 16);
    // Keeps calls that return into the executable's image, its end excluded. A line without "
    // ret=" still has address 0 and is dropped here too.
    if (traced.returnAddress < imageStart_ || traced.returnAddress >= imageEnd_) continue;
    std::istringstream arguments(line.substr(open + 1, close - open - 1));
    for (std::string argument; std::getline(arguments, argument, ',');) {
      // A string argument follows its address: "140022560 L\"MAINICON\"".
      traced.arguments.push_back(std::strtoull(argument.c_str(), nullptr, 16));
    }
    calls.push_back(std::move(traced));
  }
  return calls;
}

}  // namespace e2e
