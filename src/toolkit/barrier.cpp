#include "barrier.h"

#include <windows.h>

#include "exceptions.h"
#include "message_box.h"

namespace st {
namespace {

// Main thread only, like everything the toolkit does.
ErrorSink* g_sink = nullptr;
int g_running = 0;

}  // namespace

void SetErrorSink(ErrorSink* sink) noexcept { g_sink = sink; }
ErrorSink* CurrentErrorSink() noexcept { return g_sink; }

void HandleException(std::exception_ptr e) noexcept {
  if (g_sink) {
    g_sink->HandleException(e);
    return;
  }
  try {
    TopmostMessageBox(nullptr, DescribeException(e).c_str(), nullptr, MB_OK | MB_ICONSTOP);
  } catch (...) {
    // Nothing is left to report a failing report with.
  }
}

int RunningHandlers() noexcept { return g_running; }

detail::HandlerFrame::HandlerFrame() noexcept { ++g_running; }
detail::HandlerFrame::~HandlerFrame() { --g_running; }

}  // namespace st
