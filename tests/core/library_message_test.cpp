/*
 * Checks a small formatter that fills a caller's buffer from a format string and a va_list. Two
 * variadic helpers stand in front of it, one with the caller's array and one with a roomy local
 * one, and both return the result as a string.
 */
#include "library_message.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <string>

namespace st {
namespace {

// Only a writable char array binds here, and N is its size. A literal format is const, so such
// calls go to the overload below.
template <std::size_t N>
std::string Format(char (&out)[N], const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatLibraryMessage(out, N, format, args);
  va_end(args);
  return out;
}

std::string Format(const char* format, ...) {
  char out[256];
  std::va_list args;
  va_start(args, format);
  FormatLibraryMessage(out, sizeof out, format, args);
  va_end(args);
  return out;
}

TEST(LibraryMessage, FillsInTheLibrarysOwnMessages) {
  EXPECT_EQ(Format("%s: __pos (which is %zu) > this->size() (which is %zu)",
                   "basic_string::substr", std::size_t{7}, std::size_t{3}),
            "basic_string::substr: __pos (which is 7) > this->size() (which is 3)");
  EXPECT_EQ(Format("vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)",
                   std::size_t{0}, static_cast<std::size_t>(-1)),
            "vector::_M_range_check: __n (which is 0) >= this->size() (which is " +
                std::to_string(static_cast<std::size_t>(-1)) + ")");
}

TEST(LibraryMessage, EscapesAndUnknownDirectivesStandAsWritten) {
  EXPECT_EQ(Format("100%% of %s", "it"), "100% of it");
  EXPECT_EQ(Format("%d and %x stay, %"), "%d and %x stay, %");
  // The incomplete %z is copied without taking an argument, so the 5 is still there for the %zu
  // after it.
  EXPECT_EQ(Format("%z%zu", std::size_t{5}), "%z5");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Format(""), "");
}

TEST(LibraryMessage, IsCutToTheBufferAndStillEnds) {
  // Four bytes hold three characters and the terminating null; a single byte holds the null alone.
  char four[4];
  EXPECT_EQ(Format(four, "abcdef"), "abc");
  EXPECT_EQ(Format(four, "%s", "wxyz"), "wxy");
  EXPECT_EQ(Format(four, "%zu", std::size_t{123456}), "123");
  char one[1];
  EXPECT_EQ(Format(one, "%s and %zu", "anything", std::size_t{9}), "");
}

}  // namespace
}  // namespace st
