#include "monitor_identity.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace st {
namespace {

constexpr std::array<std::uint8_t, 8> kEdidHeader = {0x00, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kHashSuffixLength = 9;  // "~" and 8 hex digits

std::string Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

std::string Decimal(int value) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// A code outside the letters would read as some other maker's letters, or as none.
std::string ManufacturerText(std::uint16_t code) {
  if ((code & 0x8000) != 0) return Hex(code, 4);
  std::string letters;
  for (const int shift : {10, 5, 0}) {
    const int letter = (code >> shift) & 0x1F;
    if (letter < 1 || letter > 26) return Hex(code, 4);
    letters += static_cast<char>('A' + letter - 1);
  }
  return letters;
}

std::string EdidText(const EdidIdentity& edid) {
  return ManufacturerText(edid.manufacturer) + "-" + Hex(edid.product, 4) + "-" +
         Hex(edid.serial, 8);
}

// FNV-1a: fixed by its definition, so an id hashed today is the same after any rebuild.
std::uint32_t Hash(std::wstring_view text) {
  std::uint32_t hash = 0x811C9DC5;
  for (const wchar_t c : text) {
    const auto unit = static_cast<std::uint32_t>(c);
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (unit >> shift) & 0xFF;
      hash *= 0x01000193;
    }
  }
  return hash;
}

// Section names go through the ANSI profile functions, which trim blanks and end a
// name at ']'; ';' and '=' confuse other readers of the file.
bool SafeInSectionName(wchar_t c) {
  return c >= 0x20 && c <= 0x7E && c != L'[' && c != L']' && c != L';' && c != L'=';
}

// A path's text as an id, with a hash of the whole path if any of it had to go.
std::string PathId(std::wstring_view path) {
  std::string id;
  bool changed = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const wchar_t c = path[i];
    const bool endBlank = c == L' ' && (i == 0 || i + 1 == path.size());
    if (!SafeInSectionName(c) || endBlank) {
      id += '_';
      changed = true;
    } else {
      id += static_cast<char>(c);
    }
  }
  if (!changed && id.size() <= kMaxMonitorIdLength) return id;
  id.resize(std::min(id.size(), kMaxMonitorIdLength - kHashSuffixLength));
  return id + "~" + Hex(Hash(path), 8);
}

// The path that names the monitor, or empty when there is none to go by.
std::wstring_view StablePath(std::wstring_view path) {
  if (path.starts_with(L"\\\\.\\")) return {};
  if (path.starts_with(L"\\\\?\\")) path.remove_prefix(4);
  if (path.ends_with(L'}')) {
    const std::size_t guid = path.rfind(L"#{");
    if (guid != std::wstring_view::npos) path = path.substr(0, guid);
  }
  return path;
}

std::string PlaceId(const Rect& bounds) {
  std::string id = "at ";
  id += Decimal(bounds.left);
  id += ',';
  id += Decimal(bounds.top);
  return id;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<EdidIdentity> ParseEdid(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kEdidBlockSize) return std::nullopt;
  if (!std::equal(kEdidHeader.begin(), kEdidHeader.end(), bytes.begin())) return std::nullopt;
  unsigned sum = 0;
  for (std::size_t i = 0; i < kEdidBlockSize; ++i) sum += bytes[i];
  if (sum % 256 != 0) return std::nullopt;

  EdidIdentity edid;
  edid.manufacturer = static_cast<std::uint16_t>((bytes[8] << 8) | bytes[9]);
  edid.product = static_cast<std::uint16_t>(bytes[10] | (bytes[11] << 8));
  edid.serial =
      static_cast<std::uint32_t>(bytes[12]) | (static_cast<std::uint32_t>(bytes[13]) << 8) |
      (static_cast<std::uint32_t>(bytes[14]) << 16) | (static_cast<std::uint32_t>(bytes[15]) << 24);
  if (edid.manufacturer == 0 && edid.product == 0) return std::nullopt;
  return edid;
}

std::vector<std::string> ChooseMonitorIdentities(const std::vector<MonitorFacts>& attached) {
  std::vector<std::string> ids;
  ids.reserve(attached.size());
  for (const MonitorFacts& monitor : attached) {
    const auto sameEdid = [&](const MonitorFacts& other) { return other.edid == monitor.edid; };
    // Identical monitors from a maker that numbers none alike would share one section.
    if (monitor.edid && monitor.edid->serial != 0 &&
        std::count_if(attached.begin(), attached.end(), sameEdid) == 1) {
      ids.push_back(EdidText(*monitor.edid));
    } else if (const std::wstring_view path = StablePath(monitor.devicePath); !path.empty()) {
      ids.push_back(PathId(path));
    } else {
      ids.push_back(PlaceId(monitor.bounds));
    }
  }
  // Two monitors in one section would overwrite each other's settings.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    const std::string base = ids[i];
    for (int n = 2;; ++n) {
      const auto taken = [&](const std::string& earlier) {
        return SameIgnoringCase(earlier, ids[i]);
      };
      if (std::none_of(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), taken)) break;
      std::string suffix = "~";
      suffix += Decimal(n);
      ids[i] = base.substr(0, kMaxMonitorIdLength - suffix.size());
      ids[i] += suffix;
    }
  }
  return ids;
}

std::vector<std::size_t> MonitorNumbering(const std::vector<Rect>& bounds, std::size_t primary) {
  std::vector<std::size_t> order;
  order.reserve(bounds.size());
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (i != primary) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (bounds[a].left != bounds[b].left) return bounds[a].left < bounds[b].left;
    return bounds[a].top < bounds[b].top;
  });
  if (primary < bounds.size()) order.insert(order.begin(), primary);
  return order;
}

}  // namespace st
