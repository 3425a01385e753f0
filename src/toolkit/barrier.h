#pragma once
#include <exception>
#include <utility>

namespace st {

// Where the barrier hands an exception: the application's central handler.
class ErrorSink {
 public:
  virtual void HandleException(std::exception_ptr e) noexcept = 0;

 protected:
  ~ErrorSink() = default;
};

void SetErrorSink(ErrorSink* sink) noexcept;
ErrorSink* CurrentErrorSink() noexcept;

// Hands an exception to the error sink or, while there is none, to a plain message box.
void HandleException(std::exception_ptr e) noexcept;

// How many barriers are on this thread's stack: more than one means that the caller
// runs inside another handler, which must not lose its objects under it.
int RunningHandlers() noexcept;

namespace detail {
class HandlerFrame {
 public:
  HandlerFrame() noexcept;
  ~HandlerFrame();
  HandlerFrame(const HandlerFrame&) = delete;
  HandlerFrame& operator=(const HandlerFrame&) = delete;
};
}  // namespace detail

// The one no-throw barrier between the program's handlers and whatever calls them:
// window and subclass procedures, enumeration callbacks, COM methods and the toolkit's
// own events. An exception goes to the error sink, and the caller gets the fallback's
// answer instead of the body's.
template <class Body, class Fallback>
auto Barrier(Body&& body, Fallback&& fallback) noexcept -> decltype(body()) {
  detail::HandlerFrame frame;
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    HandleException(std::current_exception());
  }
  return std::forward<Fallback>(fallback)();
}

}  // namespace st
