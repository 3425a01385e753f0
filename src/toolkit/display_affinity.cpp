#include "display_affinity.h"

namespace st {
namespace {

bool resolved = false;
SetWindowDisplayAffinityFn setAffinity = nullptr;

SetWindowDisplayAffinityFn Current() noexcept {
  if (!resolved) {
    resolved = true;
    if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      setAffinity = reinterpret_cast<SetWindowDisplayAffinityFn>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetWindowDisplayAffinity")));
    }
  }
  return setAffinity;
}

}  // namespace

void ExcludeFromCapture(HWND wnd) noexcept {
  if (const SetWindowDisplayAffinityFn fn = Current()) fn(wnd, kWdaExcludeFromCapture);
}

SetWindowDisplayAffinityFn ReplaceDisplayAffinityFunction(SetWindowDisplayAffinityFn fn) noexcept {
  const SetWindowDisplayAffinityFn previous = Current();
  setAffinity = fn;
  return previous;
}

}  // namespace st
