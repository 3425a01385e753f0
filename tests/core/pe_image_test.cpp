/*
 * Checks the reader of Windows executable headers and import tables against images built in
 * memory, so no real program file is needed. MakeImage turns an ImageLayout into bytes, ReadImage
 * parses them, and Names flattens the imports into strings that are easy to compare. The failure
 * tests begin with such an image and cut it short, change one byte or give it an overlong name;
 * each must end in a FormatError.
 */
#include "pe_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace st::pe {
namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionOffset = 0x200;

struct DllImports {
  // The order of the fields is the order in the tables: MakeImage writes the named entries first
  // and then the ordinals, and the expected lists rely on that.
  std::string dll;
  std::vector<std::string> names;   // imported by name
  std::vector<std::uint16_t> ordinals;  // then by ordinal
};

struct ImageLayout {
  bool pe32Plus = false;
  std::uint16_t machine = 0x14C;
  std::uint32_t stamp = 0;
  Version os{6, 1};
  Version subsystem{6, 1};
  std::vector<DllImports> dlls;
  bool withLookupTables = true;
};

class Bytes {
 public:
  // Grows the buffer as needed, with zeros in the gaps, so fields can be written in any order and
  // those left unwritten read as zero. The test on i matters for the 20-byte closing descriptor:
  // shifting a 64-bit value by 64 or more is undefined.
  void Put(std::size_t at, std::uint64_t value, std::size_t size) {
    if (data_.size() < at + size) data_.resize(at + size);
    // Little-endian; bytes past the value's own eight are zero.
    for (std::size_t i = 0; i < size; ++i) {
      data_[at + i] = i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0;
    }
  }
  void PutText(std::size_t at, const std::string& text) {
    // The extra byte is the terminating zero, which is copied along with the text.
    if (data_.size() < at + text.size() + 1) data_.resize(at + text.size() + 1);
    std::memcpy(data_.data() + at, text.c_str(), text.size() + 1);
  }
  std::vector<std::uint8_t>& data() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// A small image as a linker lays one out: headers, then one section holding the import
// descriptors, the lookup and address tables, the hint/name entries and the DLL names.
std::vector<std::uint8_t> MakeImage(const ImageLayout& layout) {
  Bytes b;
  b.Put(0, 0x5A4D, 2);
  const std::size_t pe = 0x80;
  b.Put(0x3C, pe, 4);
  b.Put(pe, 0x00004550, 4);
  const std::size_t coff = pe + 4;
  // Both sizes include 16 data directories of 8 bytes: 92 + 4 + 128 = 224 for PE32 and 108 + 4 +
  // 128 = 240 for PE32+. The section header follows directly, so a wrong size would make the
  // reader look for it in the wrong place.
  const std::size_t optSize = layout.pe32Plus ? 240 : 224;
  b.Put(coff, layout.machine, 2);
  b.Put(coff + 2, 1, 2);
  b.Put(coff + 4, layout.stamp, 4);
  b.Put(coff + 16, optSize, 2);
  const std::size_t opt = coff + 20;
  b.Put(opt, layout.pe32Plus ? 0x20B : 0x10B, 2);
  b.Put(opt + 40, layout.os.major, 2);
  b.Put(opt + 42, layout.os.minor, 2);
  b.Put(opt + 48, layout.subsystem.major, 2);
  b.Put(opt + 50, layout.subsystem.minor, 2);
  const std::size_t dirCount = opt + (layout.pe32Plus ? 108 : 92);
  b.Put(dirCount, 16, 4);
  const std::size_t dirs = dirCount + 4;

  // The section's contents, laid out at RVAs from kSectionRva.
  const std::size_t thunk = layout.pe32Plus ? 8 : 4;
  // The top bit of a table entry marks an import by ordinal, so ordinal 42 is stored as 0x8000002A
  // in PE32. Without that bit the entry is the RVA of a hint/name entry.
  const std::uint64_t ordinalFlag = layout.pe32Plus ? 1ULL << 63 : 1ULL << 31;
  // Skips the descriptors, 20 bytes for each DLL and one more for the closing one. With three DLLs
  // the first lookup table starts at 0x1000 + 80 = 0x1050.
  std::uint32_t cursor = kSectionRva + static_cast<std::uint32_t>((layout.dlls.size() + 1) * 20);
  // Turns an RVA into a file offset: 0x1050 becomes 0x250. Tables store RVAs, while the bytes are
  // placed by offset.
  auto at = [](std::uint32_t rva) { return kSectionOffset + (rva - kSectionRva); };
  for (std::size_t d = 0; d < layout.dlls.size(); ++d) {
    const DllImports& dll = layout.dlls[d];
    // One entry more than the imports, for the zero that ends each table.
    const std::size_t entries = dll.names.size() + dll.ordinals.size() + 1;
    const std::uint32_t lookup = cursor;
    const std::uint32_t address = lookup + static_cast<std::uint32_t>(entries * thunk);
    cursor = address + static_cast<std::uint32_t>(entries * thunk);
    std::size_t i = 0;
    for (const std::string& name : dll.names) {
      const std::uint32_t hintName = cursor;
      b.Put(at(hintName), 7, 2);
      b.PutText(at(hintName) + 2, name);
      // Two bytes of hint, the name and its zero, rounded up to an even size: "malloc" needs 9
      // bytes and takes 10, "Sleep" needs 8 and takes 8.
      cursor += static_cast<std::uint32_t>(2 + name.size() + 1 + 1) & ~1U;
      b.Put(at(lookup) + i * thunk, hintName, thunk);
      b.Put(at(address) + i * thunk, hintName, thunk);
      ++i;
    }
    for (std::uint16_t ordinal : dll.ordinals) {
      b.Put(at(lookup) + i * thunk, ordinalFlag | ordinal, thunk);
      b.Put(at(address) + i * thunk, ordinalFlag | ordinal, thunk);
      ++i;
    }
    b.Put(at(lookup) + i * thunk, 0, thunk);
    b.Put(at(address) + i * thunk, 0, thunk);
    const std::uint32_t name = cursor;
    b.PutText(at(name), dll.dll);
    cursor += static_cast<std::uint32_t>(dll.dll.size() + 1);
    const std::size_t desc = at(kSectionRva) + d * 20;
    // A zero here sends the reader to the address table at offset 16, which holds the same
    // entries.
    b.Put(desc, layout.withLookupTables ? lookup : 0, 4);
    b.Put(desc + 12, name, 4);
    b.Put(desc + 16, address, 4);
  }
  b.Put(at(kSectionRva) + layout.dlls.size() * 20, 0, 20);  // the closing descriptor
  const std::uint32_t size = cursor - kSectionRva;
  if (!layout.dlls.empty()) {
    // The import directory is the second of the 8-byte directory entries, hence the 8. Without
    // DLLs it stays zero, which means no imports.
    b.Put(dirs + 8, kSectionRva, 4);
    b.Put(dirs + 12, static_cast<std::uint32_t>((layout.dlls.size() + 1) * 20), 4);
  }
  const std::size_t section = opt + optSize;
  b.PutText(section, ".idata");
  b.Put(section + 8, size, 4);
  b.Put(section + 12, kSectionRva, 4);
  b.Put(section + 16, size, 4);
  b.Put(section + 20, kSectionOffset, 4);
  b.data().resize(kSectionOffset + size);
  return b.data();
}

std::vector<std::string> Names(const Image& image) {
  std::vector<std::string> out;
  for (const Import& i : image.imports) {
    std::string name = i.dll + "!";
    if (i.function.empty()) {
      name += '#';
      name += std::to_string(i.ordinal);
    } else {
      name += i.function;
    }
    out.push_back(name);
  }
  return out;
}

TEST(PeImage, ReadsTheHeaderAndEveryImportOfBothFormats) {
  const std::vector<DllImports> dlls = {
      {"KERNEL32.dll", {"GetTickCount64", "CloseHandle"}, {}},
      {"USER32.dll", {"CreateWindowExW"}, {42}},
      {"msvcrt.dll", {"malloc"}, {}},
  };
  const std::vector<std::string> expected = {"KERNEL32.dll!GetTickCount64", "KERNEL32.dll!CloseHandle",
                                             "USER32.dll!CreateWindowExW", "USER32.dll!#42",
                                             "msvcrt.dll!malloc"};
  for (bool plus : {false, true}) {
    for (bool lookup : {true, false}) {
      SCOPED_TRACE(std::string(plus ? "PE32+" : "PE32") + (lookup ? "" : ", address tables only"));
      // The two versions differ on purpose, so a reader that mixed up their fields would be
      // caught.
      ImageLayout layout{plus, static_cast<std::uint16_t>(plus ? 0x8664 : 0x14C), 0x5F00AB12,
                     {6, 1}, {6, 2}, dlls, lookup};
      const Image image = ReadImage(MakeImage(layout));
      EXPECT_EQ(image.pe32Plus, plus);
      EXPECT_EQ(image.machine, layout.machine);
      EXPECT_EQ(image.timeDateStamp, 0x5F00AB12u);
      EXPECT_EQ(image.osVersion, (Version{6, 1}));
      EXPECT_EQ(image.subsystemVersion, (Version{6, 2}));
      EXPECT_EQ(Names(image), expected);
    }
  }
}

TEST(PeImage, AnImageWithoutImportsHasNone) {
  const Image image = ReadImage(MakeImage({}));
  EXPECT_TRUE(image.imports.empty());
  EXPECT_EQ(image.osVersion, (Version{6, 1}));
}

TEST(PeImage, EveryTruncationIsAFormatErrorNeverAnOverrun) {
  ImageLayout layout;
  layout.dlls = {{"KERNEL32.dll", {"CloseHandle", "Sleep"}, {3}}};
  const std::vector<std::uint8_t> whole = MakeImage(layout);
  // Proves the whole image is readable, so that each failure below comes from the cut alone.
  ASSERT_EQ(ReadImage(whole).imports.size(), 3u);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(size));
    EXPECT_THROW(ReadImage(part), FormatError) << "size " << size;
  }
}

TEST(PeImage, MalformedHeadersAndAddressesAreFormatErrors) {
  ImageLayout layout;
  layout.dlls = {{"KERNEL32.dll", {"CloseHandle"}, {}}};
  const std::vector<std::uint8_t> good = MakeImage(layout);
  const std::size_t opt = 0x80 + 24;
  // The name's RVA in the first descriptor. Setting its top byte to 0x7F below moves it far beyond
  // the only section. In the same way 0x10 in the second byte of the directory count turns 16 into
  // 0x1010, or 4112.
  const std::size_t descriptorName = kSectionOffset + 12;
  const std::map<std::string, std::pair<std::size_t, std::uint8_t>> faults = {
      {"no MZ", {0, 'X'}},
      {"no PE signature", {0x80, 'X'}},
      {"unknown optional header", {opt, 0x0C}},
      {"a DLL name outside every section", {descriptorName + 3, 0x7F}},
      {"too many data directories", {opt + 92 + 1, 0x10}},
  };
  for (const auto& [what, fault] : faults) {
    std::vector<std::uint8_t> bad = good;
    bad[fault.first] = fault.second;
    EXPECT_THROW(ReadImage(bad), FormatError) << what;
  }
}

TEST(PeImage, AnEndlessNameIsAFormatError) {
  ImageLayout layout;
  // The name is properly ended and lies inside the section, so only a limit on its length can
  // refuse it.
  layout.dlls = {{std::string(5000, 'k'), {"CloseHandle"}, {}}};
  EXPECT_THROW(ReadImage(MakeImage(layout)), FormatError);
}

}  // namespace
}  // namespace st::pe
