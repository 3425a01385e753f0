// Runs the standard containers into their errors with the program's own error helpers
// linked in place of the library's: each error must still be thrown where the library
// throws it, with the library's message, and none as the library's own types.
// Not a GoogleTest program, since GoogleTest needs the library's helpers.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Fail(const char* name, const char* what) {
  std::printf("FAILED %s: %s\n", name, what);
  ++failures;
}

// `expected` is the message, or null where only the kind of exception is checked.
template <class Error, class Action>
void Expect(const char* name, Action action, const char* expected) {
  try {
    action();
    Fail(name, "nothing was thrown");
  } catch (const std::exception& e) {
    if (dynamic_cast<const std::logic_error*>(&e) != nullptr) {
      Fail(name, "the library's own helper threw it");
    } else if (dynamic_cast<const Error*>(&e) == nullptr) {
      Fail(name, "another kind of exception");
    } else if (expected != nullptr && std::strcmp(e.what(), expected) != 0) {
      Fail(name, e.what());
    }
  }
}

}  // namespace

int main() {
  const char* volatile none = nullptr;
  Expect<std::exception>("string::substr", [] { (void)std::string("abc").substr(7); },
                         "basic_string::substr: __pos (which is 7) > this->size() (which is 3)");
  Expect<std::exception>("wstring::at", [] { (void)std::wstring(L"ab").at(2); },
                         "basic_string::at: __n (which is 2) >= this->size() (which is 2)");
  Expect<std::exception>("vector::at", [] { (void)std::vector<int>(2).at(5); },
                         "vector::_M_range_check: __n (which is 5) >= this->size() (which is 2)");
  Expect<std::exception>("vector::reserve", [] {
    std::vector<int> v;
    v.reserve(v.max_size() + 1);
  }, "vector::reserve");
  Expect<std::exception>("wstring too long", [] {
    std::wstring s;
    s.reserve(s.max_size() + 1);
  }, "basic_string::_M_create");
  Expect<std::exception>("string from null", [none] { std::string s(none); },
                         "basic_string: construction from null is not valid");
  Expect<std::bad_alloc>("allocation too large", [] {
    (void)std::allocator<std::int32_t>().allocate(PTRDIFF_MAX / sizeof(std::int32_t) + 1);
  }, nullptr);
  Expect<std::bad_array_new_length>("allocation past the address space", [] {
    (void)std::allocator<std::int32_t>().allocate(SIZE_MAX);
  }, nullptr);
  if (failures == 0) std::printf("all library errors thrown by the program's helpers\n");
  return failures == 0 ? 0 : 1;
}
