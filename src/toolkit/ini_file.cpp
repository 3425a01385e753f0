#include "ini_file.h"

#include <windows.h>

#include "decimal_text.h"
#include "exceptions.h"
#include "profile_integer.h"
#include "profile_text.h"
#include "rewrite_in_place.h"
#include "text.h"

namespace st {
namespace {

std::wstring Ansi(std::string_view bytes) { return FromCodePage(bytes, CP_ACP); }

// A profile file's text and how it is stored, as the system tells them apart: UTF-16
// either way round or UTF-8 after their marks, else the ANSI code page. The system
// reads every file into UTF-16 and writes it back the same way, and so does this.
class ProfileText {
 public:
  explicit ProfileText(std::string_view file) {
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) {
      encoding_ = file[0] == '\xFF' ? Encoding::Utf16Little : Encoding::Utf16Big;
      mark_ = file.substr(0, 2);
      const std::string_view units = file.substr(2);
      text_.resize(units.size() / 2);
      for (std::size_t i = 0; i < text_.size(); ++i) {
        const auto a = static_cast<unsigned char>(units[2 * i]),
                   b = static_cast<unsigned char>(units[2 * i + 1]);
        text_[i] =
            static_cast<char16_t>(encoding_ == Encoding::Utf16Big ? (a << 8) | b : (b << 8) | a);
      }
    } else {
      const bool utf8 = file.starts_with("\xEF\xBB\xBF");
      encoding_ = utf8 ? Encoding::Utf8 : Encoding::Ansi;
      mark_ = utf8 ? file.substr(0, 3) : std::string_view();
      const std::wstring wide = FromCodePage(file.substr(mark_.size()), CodePage());
      text_.assign(wide.begin(), wide.end());
    }
  }

  std::u16string& Text() noexcept { return text_; }

  std::string Bytes() const {
    std::string bytes(mark_);
    if (encoding_ == Encoding::Utf16Little || encoding_ == Encoding::Utf16Big) {
      for (const char16_t u : text_) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += encoding_ == Encoding::Utf16Big ? high : low;
        bytes += encoding_ == Encoding::Utf16Big ? low : high;
      }
    } else {
      bytes += ToCodePage(std::wstring(text_.begin(), text_.end()), CodePage());
    }
    return bytes;
  }

  // A line feed in this encoding: what may follow the text harmlessly.
  std::string_view LineFeed() const {
    switch (encoding_) {
      case Encoding::Utf16Little:
        return {"\n\0", 2};
      case Encoding::Utf16Big:
        return {"\0\n", 2};
      default:
        return {"\n", 1};
    }
  }

  // A section or key the A functions would take, in the terms of the text.
  static std::u16string Name(std::string_view ansi) {
    const std::wstring wide = Ansi(ansi);
    return {wide.begin(), wide.end()};
  }

 private:
  enum class Encoding { Ansi, Utf8, Utf16Little, Utf16Big };
  unsigned CodePage() const { return encoding_ == Encoding::Utf8 ? CP_UTF8 : CP_ACP; }

  Encoding encoding_;
  std::string_view mark_;
  std::u16string text_;
};

}  // namespace

TIniFile::~TIniFile() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str()); }

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  wchar_t buffer[kProfileBufferSize];
  const DWORD n = GetPrivateProfileStringW(Ansi(section).c_str(), Ansi(key).c_str(), L"", buffer,
                                           kProfileBufferSize, path_.c_str());
  // Digits, signs and "$x" are ASCII; anything else fails to parse either way.
  std::string text;
  text.reserve(n);
  for (DWORD i = 0; i < n; ++i)
    text.push_back(buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?');
  return ReadIntegerText(text, defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteIntegers(section, {{key, value}});
}

void TIniFile::WriteIntegers(std::string_view section, std::initializer_list<KeyValue> values) {
  std::vector<Edit> edits;
  for (const auto& [key, value] : values) {
    edits.push_back({std::string(section), std::string(key), DecimalText(value)});
  }
  Write(edits);
}

void TIniFile::Write(const std::vector<Edit>& edits) {
  const auto edited = [&](std::string_view file) {
    ProfileText text(file);
    for (const Edit& edit : edits) {
      const std::u16string section = ProfileText::Name(edit.section);
      text.Text() = edit.key.empty()
                        ? WithoutProfileSection(text.Text(), section)
                        : WithProfileValue(text.Text(), section, ProfileText::Name(edit.key),
                                           std::u16string(edit.value.begin(), edit.value.end()));
    }
    return Rewrite{text.Bytes(), text.LineFeed()};
  };
  if (!RewriteInPlace(path_, edited)) {
    throw EIniFileException(FormatMessageText(L"Unable to write to %s", path_));
  }
}

std::vector<std::string> TIniFile::ReadSectionNames() const {
  // The system gives no size up front: a buffer that came back full is grown.
  std::vector<wchar_t> buffer(4096);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()),
                                       path_.c_str());
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 20)) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> names;
  for (const wchar_t* name = buffer.data(); name < buffer.data() + n && *name;
       name += wcslen(name) + 1) {
    names.push_back(ToCodePage(name, CP_ACP));
  }
  return names;
}

}  // namespace st
