#pragma once
#include <string>

namespace st {

// The full path of this process's executable, however long; empty when the system
// cannot say.
std::wstring ProgramFilePath();

}  // namespace st
