#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace st::pe {

// A file that is not a well-formed PE image, or points outside itself.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Version {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  friend auto operator<=>(const Version&, const Version&) = default;
};

// One entry of the import table: a function imported by name, or by ordinal alone.
struct Import {
  std::string dll;       // as the image spells it
  std::string function;  // empty when imported by ordinal
  std::uint16_t ordinal = 0;
};

struct Image {
  std::uint16_t machine = 0;  // IMAGE_FILE_MACHINE_*
  bool pe32Plus = false;
  std::uint32_t timeDateStamp = 0;
  Version osVersion;
  Version subsystemVersion;
  std::vector<Import> imports;  // in the order of the import directory
};

// Reads the headers and the import directory of a PE image held in memory, checking
// every offset against the buffer. Throws FormatError.
Image ReadImage(std::span<const std::uint8_t> bytes);

}  // namespace st::pe
