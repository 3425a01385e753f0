#include "driver/invocation.h"

#include <stdexcept>
#include <thread>

#include "files.h"
#include "wait.h"

namespace e2e {

using namespace std::chrono_literals;

Invocation Invoke(const Program& beside, const std::wstring& arguments) {
  const desktop::TempFolder folder(L"st-err");
  const std::wstring errPath = folder / L"stderr.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (err == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make the error output");
  // A pipe, as `| more` gives: the program must write to it, not look for a console.
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    CloseHandle(err);
    throw std::runtime_error("cannot make the output pipe");
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  Invocation result;
  std::thread reader([&] {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      result.output.append(buffer, n);
    }
  });
  {
    Program invoked(beside, {.arguments = arguments, .errorOutput = err, .output = writeEnd});
    // The child holds its own copy: the reader sees the end once the child has gone.
    CloseHandle(writeEnd);
    desktop::WaitUntil(
        [&] {
          for (HWND w : invoked.TopLevelWindows()) result.windows.insert(w);
          return !invoked.Running();
        },
        10s, 5ms);
    result.exitCode = invoked.ExitCode();
  }
  reader.join();
  CloseHandle(readEnd);
  CloseHandle(err);
  result.errorOutput = desktop::ReadFileBytes(errPath);
  return result;
}

}  // namespace e2e
