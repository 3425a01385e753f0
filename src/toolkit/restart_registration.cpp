/*
 * Registers the program for restart through a replaceable function pointer and reports whether the
 * call succeeded.
 */
#include "restart_registration.h"

namespace st {
namespace {

RegisterRestartFn g_register = nullptr;

}  // namespace

bool RegisterRestartAfterUpdate() noexcept {
  const RegisterRestartFn registerRestart = g_register ? g_register : &RegisterApplicationRestart;
  // RESTART_NO_PATCH is left out, so a restart after an update stays allowed.
  return SUCCEEDED(registerRestart(L"", RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT));
}

RegisterRestartFn ReplaceRestartRegistrationFunction(RegisterRestartFn fn) noexcept {
  const RegisterRestartFn previous = g_register;
  g_register = fn;
  return previous;
}

}  // namespace st
