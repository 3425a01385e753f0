/*
 * Reads a PE image from a byte buffer in one forward pass: the MZ and PE signatures, the COFF and
 * optional headers, the section table, then the import directory. The Reader does the byte access
 * and throws FormatError when a read would leave the buffer. The import tables hold relative
 * virtual addresses, so the sections must be collected into an AddressMap before any of those
 * tables can be followed.
 */
#include "pe_image.h"

#include <cstddef>

namespace st::pe {
namespace {

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// The data directories start with the export table at index 0; the import table is the second.
constexpr std::size_t kImportDirectoryIndex = 1;
// Far above any real image: a corrupt table cannot make the reader run for long.
constexpr std::size_t kMaxDescriptors = 4096;
constexpr std::size_t kMaxThunks = 65536;
constexpr std::size_t kMaxNameLength = 4096;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t Read(std::size_t offset, std::size_t size) const {
    // Comparing against the remaining length avoids computing offset + size, which could wrap
    // round and pass.
    if (offset > bytes_.size() || bytes_.size() - offset < size) {
      throw FormatError("the image ends before offset " + std::to_string(offset + size));
    }
    std::uint64_t value = 0;
    // Goes from the highest byte down, since PE fields are little-endian: the bytes 4D 5A give
    // 0x5A4D.
    for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes_[offset + i];
    return value;
  }
  std::uint16_t U16(std::size_t offset) const { return static_cast<std::uint16_t>(Read(offset, 2)); }
  std::uint32_t U32(std::size_t offset) const { return static_cast<std::uint32_t>(Read(offset, 4)); }

  std::string Text(std::size_t offset) const {
    std::string text;
    for (;; ++offset) {
      const auto c = static_cast<char>(Read(offset, 1));
      if (c == '\0') return text;
      // The terminator is tested first, so a name of exactly 4096 characters is still accepted.
      if (text.size() == kMaxNameLength) throw FormatError("a name in the image never ends");
      text.push_back(c);
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

struct Section {
  std::uint32_t virtualAddress;
  std::uint32_t virtualSize;
  std::uint32_t rawOffset;
  std::uint32_t rawSize;
};

class AddressMap {
 public:
  explicit AddressMap(std::vector<Section> sections) : sections_(std::move(sections)) {}

  // The file offset of a relative virtual address, from the section that holds it.
  std::size_t Offset(std::uint32_t rva) const {
    for (const Section& s : sections_) {
      // A section with a virtual size of zero is taken to extend over its raw data.
      const std::uint32_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
      // Subtracting after the lower bound is known avoids a sum of address and extent that could
      // overflow 32 bits.
      if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
        const std::uint32_t within = rva - s.virtualAddress;
        // An address can lie in the section yet past its bytes in the file. With a virtual size of
        // 0x2000 and a raw size of 0x1000, 0x1800 into the section has no file offset, so the
        // search ends in the throw below.
        if (within >= s.rawSize) break;
        return std::size_t{s.rawOffset} + within;
      }
    }
    throw FormatError("address " + std::to_string(rva) + " lies in no section's data");
  }

 private:
  std::vector<Section> sections_;
};

}  // namespace

Image ReadImage(std::span<const std::uint8_t> bytes) {
  const Reader r(bytes);
  if (r.U16(0) != 0x5A4D) throw FormatError("no MZ header");
  const std::size_t pe = r.U32(0x3C);
  if (r.U32(pe) != 0x00004550) throw FormatError("no PE signature");

  Image image;
  const std::size_t coff = pe + 4;
  image.machine = r.U16(coff);
  const std::uint16_t sectionCount = r.U16(coff + 2);
  image.timeDateStamp = r.U32(coff + 4);
  const std::uint16_t optionalSize = r.U16(coff + 16);

  const std::size_t opt = coff + 20;
  const std::uint16_t magic = r.U16(opt);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) throw FormatError("unknown optional header");
  image.pe32Plus = magic == kPe32PlusMagic;
  // These version fields have the same offsets in PE32 and PE32+: the wider image base takes the
  // place of a field that only PE32 has.
  image.osVersion = {r.U16(opt + 40), r.U16(opt + 42)};
  image.subsystemVersion = {r.U16(opt + 48), r.U16(opt + 50)};
  // PE32+ widens four stack and heap sizes from 4 to 8 bytes, which moves the directory count 16
  // bytes further on.
  const std::size_t directoryCountAt = opt + (image.pe32Plus ? 108 : 92);
  const std::uint32_t directoryCount = r.U32(directoryCountAt);
  const std::size_t directories = directoryCountAt + 4;
  // Each directory takes 8 bytes. In PE32+, 16 of them starting at 112 end at 240, so the optional
  // header must be at least that long.
  if (directories + std::size_t{directoryCount} * 8 > opt + optionalSize) {
    throw FormatError("the data directories overrun the optional header");
  }

  std::vector<Section> sections;
  const std::size_t sectionTable = opt + optionalSize;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::size_t s = sectionTable + i * 40;
    // The header stores each size before its address, while Section wants the address first, hence
    // the crossed offsets.
    sections.push_back({r.U32(s + 12), r.U32(s + 8), r.U32(s + 20), r.U32(s + 16)});
  }
  const AddressMap map(std::move(sections));

  // An image without imports is valid and comes back with its headers filled in and an empty list.
  if (directoryCount <= kImportDirectoryIndex) return image;
  const std::uint32_t importRva = r.U32(directories + kImportDirectoryIndex * 8);
  if (importRva == 0) return image;

  const std::size_t thunkSize = image.pe32Plus ? 8 : 4;
  const std::uint64_t ordinalFlag = image.pe32Plus ? 1ULL << 63 : 1ULL << 31;
  std::size_t descriptor = map.Offset(importRva);
  for (std::size_t d = 0;; ++d, descriptor += 20) {
    if (d == kMaxDescriptors) throw FormatError("the import directory never ends");
    const std::uint32_t lookup = r.U32(descriptor);
    const std::uint32_t name = r.U32(descriptor + 12);
    const std::uint32_t address = r.U32(descriptor + 16);
    // An all-zero descriptor ends the directory, which carries no count of its own.
    if (lookup == 0 && name == 0 && address == 0) break;
    const std::string dll = r.Text(map.Offset(name));
    // Without a lookup table the address table still holds the names until it is bound.
    std::size_t thunk = map.Offset(lookup ? lookup : address);
    for (std::size_t t = 0;; ++t, thunk += thunkSize) {
      if (t == kMaxThunks) throw FormatError("an import list of " + dll + " never ends");
      const std::uint64_t entry = r.Read(thunk, thunkSize);
      if (entry == 0) break;
      if (entry & ordinalFlag) {
        // The top bit marks an import by ordinal, kept in the low 16 bits: in PE32, 0x80000010 is
        // ordinal 16.
        image.imports.push_back({dll, {}, static_cast<std::uint16_t>(entry & 0xFFFF)});
      } else {
        // Otherwise the entry is the address of a two-byte hint followed by the name, so the text
        // starts 2 bytes in.
        const std::size_t hintName = map.Offset(static_cast<std::uint32_t>(entry & 0x7FFFFFFF));
        image.imports.push_back({dll, r.Text(hintName + 2), 0});
      }
    }
  }
  return image;
}

}  // namespace st::pe
