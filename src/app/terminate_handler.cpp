// std::terminate's default handler in libstdc++ prints the pending exception's
// demangled type to stderr before it aborts. A windowed program has no stderr to read,
// and the handler links the demangler and a printf with it (about a sixth of the
// executable). Defining it here keeps the library's copy out; the ending is the same.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
