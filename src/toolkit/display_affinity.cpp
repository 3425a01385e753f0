/*
 * Sends two window requests, one about screen capture and one about Aero Peek, through system
 * functions found at run time. Each function sits in a Lookup that resolves it on first use and
 * lets a caller swap it; when none is found, the request is silently skipped.
 */
#include "display_affinity.h"

#include "running_windows.h"

namespace st {
namespace {

constexpr DWORD kDwmwaExcludedFromPeek = 12;  // DWMWA_EXCLUDED_FROM_PEEK

// A function looked up when first needed, unless a test replaced it first.
template <class Fn>
class Lookup {
 public:
  constexpr explicit Lookup(pe::RuntimeFunction function) noexcept : function_(function) {}
  Fn Get() noexcept {
    // Tests resolved_, not fn_, so a missing function is looked up only once and a null
    // replacement stays null.
    if (!resolved_) Set(RuntimeFunctionOf<Fn>(function_));
    return fn_;
  }
  Fn Replace(Fn fn) noexcept {
    // Resolving first makes the returned value the real function even before any use, so passing
    // it back restores it.
    const Fn previous = Get();
    Set(fn);
    return previous;
  }

 private:
  void Set(Fn fn) noexcept {
    fn_ = fn;
    resolved_ = true;
  }
  pe::RuntimeFunction function_;
  Fn fn_ = nullptr;
  bool resolved_ = false;
};

Lookup<SetWindowDisplayAffinityFn> setAffinity{pe::RuntimeFunction::SetWindowDisplayAffinity};
Lookup<DwmSetWindowAttributeFn> setAttribute{pe::RuntimeFunction::DwmSetWindowAttribute};

}  // namespace

void ExcludeFromCapture(HWND wnd) noexcept {
  if (!HonoursCaptureExclusion(RunningWindows())) return;
  if (const SetWindowDisplayAffinityFn fn = setAffinity.Get()) fn(wnd, kWdaExcludeFromCapture);
}

SetWindowDisplayAffinityFn ReplaceDisplayAffinityFunction(SetWindowDisplayAffinityFn fn) noexcept {
  return setAffinity.Replace(fn);
}

void ExcludeFromPeek(HWND wnd) noexcept {
  if (const DwmSetWindowAttributeFn fn = setAttribute.Get()) {
    const BOOL excluded = TRUE;
    fn(wnd, kDwmwaExcludedFromPeek, &excluded, sizeof excluded);
  }
}

DwmSetWindowAttributeFn ReplaceWindowAttributeFunction(DwmSetWindowAttributeFn fn) noexcept {
  return setAttribute.Replace(fn);
}

}  // namespace st
