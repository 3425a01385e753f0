#pragma once
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "color.h"

// Forms are described as data, at 96 dpi, and loaded by the toolkit.
namespace st::desc {

// A component name a form does not declare: a fault in the program, never in its input.
// Not std::out_of_range, whose message is a reference-counted string the rest of the
// program has no use for.
class UnknownComponent : public std::exception {
 public:
  explicit UnknownComponent(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

enum class BorderStyle { None, Single, Dialog };
enum class FormStyle { Normal, StayOnTop };
enum class Position { Designed, Default, ScreenCenter };
enum class Kind {
  Label,
  Button,
  SpinEdit,
  ColorGrid,
  PopupMenu,
  MenuItem,
  Timer,
  WebBrowser,
  ComboBox
};

inline constexpr int kDefaultCharset = 1;
inline constexpr int kGb2312Charset = 134;

struct Font {
  int charset = kDefaultCharset;
  std::wstring_view name;
  int height = 0;  // negative: character height in pixels
  TColor color = clWindowText;
};

struct Component {
  std::string_view name;
  Kind kind;
  int left = 0, top = 0, width = 0, height = 0;
  std::wstring_view caption = {};
  int tabOrder = -1;
  bool tabStop = true;
  bool autoSize = true;
  const Font* font = nullptr;  // null: the form's font
  unsigned interval = 0;       // timers
  int minValue = 0, maxValue = 0, value = 0;  // spin fields
  std::span<const std::string_view> items = {};  // popup menus: item names in menu order
};

struct Form {
  std::string_view name;
  std::wstring_view caption;
  BorderStyle borderStyle = BorderStyle::Single;
  bool closeBoxOnly = false;
  FormStyle formStyle = FormStyle::Normal;
  Position position = Position::Designed;
  int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
  TColor color = clBtnFace;
  Font font;
  bool alphaBlend = false;
  int alphaBlendValue = 255;
  bool transparentColor = false;
  TColor transparentColorValue = clBlack;
  std::span<const Component> components;

  // Throws UnknownComponent for a name the form does not declare.
  const Component& Find(std::string_view componentName) const;
};

}  // namespace st::desc
