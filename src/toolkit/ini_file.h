#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace st {

// An INI file read through the system's profile functions and written as they write
// it. Sections and keys are ANSI bytes, handed to the system exactly as the A functions
// would (through the thread's ANSI code page), so the file's bytes do not change; the
// path is UTF-16 so that any folder works. Opening touches no file; freeing flushes the
// profile cache.
class TIniFile {
 public:
  explicit TIniFile(std::wstring path) : path_(std::move(path)) {}
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  // Raises "Unable to write to <path>" when the system refuses.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // All of them in one write of the file where it is, so that a reader, or a program
  // ended midway, sees all the new values or none; the same refusal.
  using KeyValue = std::pair<std::string_view, std::int32_t>;
  void WriteIntegers(std::string_view section, std::initializer_list<KeyValue> values);
  // A key's text, or, with no key, the whole section taken out.
  struct Edit {
    std::string section;
    std::string key;
    std::wstring value;
  };
  // Every edit, in order, in one write as above; the same refusal.
  void Write(const std::vector<Edit>& edits);
  // The name of each section, in the file's order, as the A functions would give it.
  std::vector<std::string> ReadSectionNames() const;

 private:
  std::wstring path_;
};

}  // namespace st
