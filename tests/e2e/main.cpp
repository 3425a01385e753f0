#include <gtest/gtest.h>
#include <windows.h>

#include "failure_snapshot.h"

namespace {

// The driver measures in physical pixels, as the program lays out, at any DPI.
void MeasureInPhysicalPixels() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setContext = reinterpret_cast<SetContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (!setContext || !setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) {
    SetProcessDPIAware();
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  MeasureInPhysicalPixels();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new testing_support::FailureSnapshot);
  return RUN_ALL_TESTS();
}
