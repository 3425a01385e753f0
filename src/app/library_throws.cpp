// libstdc++ raises its containers' errors through the std::__throw_* helpers below. Its
// own copies throw std::length_error and its kin, whose messages are reference-counted
// strings: with them came a second string implementation, std::random_device and the
// rest of their library objects, about a quarter of the executable. These copies throw
// the same messages as a plain std::exception; the program catches nothing narrower
// from the library, and shows what() (DescribeException). Should the library's copies
// be linked for some other helper, the link fails on the duplicate rather than growing.
#include <cstdarg>
#include <exception>
#include <new>

#include "library_message.h"

namespace {

class LibraryError : public std::exception {
 public:
  explicit LibraryError(const char* what) noexcept {
    std::size_t i = 0;
    for (; what[i] != '\0' && i + 1 < sizeof what_; ++i) what_[i] = what[i];
    what_[i] = '\0';
  }
  LibraryError(const char* format, std::va_list args) noexcept {
    st::FormatLibraryMessage(what_, sizeof what_, format, args);
  }
  const char* what() const noexcept override { return what_; }

 private:
  char what_[256];
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* what) { throw LibraryError(what); }
void __throw_logic_error(const char* what) { throw LibraryError(what); }

void __throw_out_of_range_fmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  LibraryError error(format, args);
  va_end(args);
  throw error;
}

}  // namespace std
