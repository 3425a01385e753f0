#pragma once
#include <windows.h>

#include <set>
#include <string>

#include "driver/program.h"

namespace e2e {

// A copy started with a command line, run to its end; it must end by itself, and
// whatever top-level window it had meanwhile is noted.
struct Invocation {
  DWORD exitCode = STILL_ACTIVE;
  std::set<HWND> windows;
  std::string errorOutput;  // what it wrote to its standard error, as UTF-8
  std::string output;       // and to its standard output, a pipe
};

Invocation Invoke(const Program& beside, const std::wstring& arguments);

}  // namespace e2e
