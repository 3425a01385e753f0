/*
 * Describes three forms and their components as constant data; no window is created here. The
 * component tables, fonts and menu list are private to this file and are reached through the
 * exported Form objects. The monitor chooser and its label are exported on their own and stand in
 * no form's table, so whoever wants them has to add them.
 */
#include "forms.h"

namespace st::desc {

namespace {

// In Windows font terms a negative height means the height of the characters, 12 here, rather than
// of the whole cell.
constexpr Font kSongTi12{kGb2312Charset, L"宋体", -12, clWindowText};
constexpr Font kHotKeyLabelFont{kGb2312Charset, L"宋体", -12, clBtnHighlight};

// The menu refers to its items by name, in this order; kForm1Components lists the same items in a
// different one. Renaming an item means changing it in both places.
constexpr std::string_view kTrayMenuItems[] = {"A1", "N2", "O1", "N1", "ExitX1"};

// Timer intervals are in milliseconds: Timer1 has 30 seconds, Timer2 10 ms more, and Timer3 four
// hours (14400000 / 3600000).
constexpr Component kForm1Components[] = {
    {.name = "pmTrayIcon", .kind = Kind::PopupMenu, .items = kTrayMenuItems},
    {.name = "ExitX1", .kind = Kind::MenuItem, .caption = L"退出(&X)"},
    {.name = "lblHotKey", .kind = Kind::Label, .left = 12, .top = 12, .width = 120, .height = 12,
     .caption = L"系统热键(CTRL+ALT+R)", .font = &kHotKeyLabelFont},
    {.name = "O1", .kind = Kind::MenuItem, .caption = L"亮度设置(&O)..."},
    {.name = "N1", .kind = Kind::MenuItem, .caption = L"-"},
    {.name = "A1", .kind = Kind::MenuItem, .caption = L"Tarvelo(&A)..."},
    {.name = "N2", .kind = Kind::MenuItem, .caption = L"-"},
    {.name = "Timer1", .kind = Kind::Timer, .interval = 30000},
    {.name = "Timer2", .kind = Kind::Timer, .interval = 30010},
    {.name = "Timer3", .kind = Kind::Timer, .interval = 14400000},
};

// The spin edit's range starts at 1, so 0, a fully transparent tint, cannot be picked there. Its
// starting value of 127 equals kForm1's alphaBlendValue.
constexpr Component kFrmOptionsComponents[] = {
    {.name = "cgSelected", .kind = Kind::ColorGrid, .left = 16, .top = 28, .width = 96,
     .height = 96, .tabOrder = 0, .tabStop = false},
    {.name = "lblCg", .kind = Kind::Label, .left = 16, .top = 12, .width = 48, .height = 12,
     .caption = L"色偏设置"},
    {.name = "lblAlpha", .kind = Kind::Label, .left = 148, .top = 12, .width = 117, .height = 12,
     .caption = L"颜色亮度调节", .autoSize = false},
    {.name = "seAlpha", .kind = Kind::SpinEdit, .left = 148, .top = 28, .width = 121,
     .height = 21, .tabOrder = 1, .minValue = 1, .maxValue = 255, .value = 127},
    {.name = "btnApply", .kind = Kind::Button, .left = 192, .top = 68, .width = 75, .height = 21,
     .caption = L"应用", .tabOrder = 2},
    {.name = "Button1", .kind = Kind::Button, .left = 192, .top = 104, .width = 73, .height = 25,
     .caption = L"Tarvelo", .tabOrder = 3},
};

// At 500 by 500 the browser is larger than kForm3's client area of 342 by 266, so what lies beyond
// is clipped unless it is resized.
constexpr Component kForm3Components[] = {
    {.name = "WebBrowser1", .kind = Kind::WebBrowser, .left = 0, .top = 0, .width = 500,
     .height = 500, .tabOrder = 0},
};

}  // namespace

const Form kForm1{
    .name = "Form1",
    .caption = L"Form1",
    .borderStyle = BorderStyle::None,
    .formStyle = FormStyle::StayOnTop,
    .position = Position::Default,
    .left = 481, .top = 182, .clientWidth = 527, .clientHeight = 353,
    .color = clBlack,
    .font = kSongTi12,
    .alphaBlend = true,
    .alphaBlendValue = 127,
    .transparentColor = true,
    .components = kForm1Components,
};

const Form kFrmOptions{
    .name = "frmOptions",
    .caption = L"配置",
    .borderStyle = BorderStyle::Dialog,
    .position = Position::ScreenCenter,
    .left = 468, .top = 234, .clientWidth = 296, .clientHeight = 140,
    .color = clBtnFace,
    .font = kSongTi12,
    .components = kFrmOptionsComponents,
};

// Label and chooser start at 148 and 144, below the 140-high client area of kFrmOptions: the form
// has to grow before they can be seen. The chooser's tab order of 4 continues after Button1's 3.
const Component kMonitorChooserLabel{.name = "lblMonitor", .kind = Kind::Label, .left = 16,
                                     .top = 148, .width = 48, .height = 12,
                                     .caption = L"显示器"};
// Tall enough for a few monitors and "all" when it drops down.
const Component kMonitorChooser{.name = "cbMonitor", .kind = Kind::ComboBox, .left = 68,
                                .top = 144, .width = 199, .height = 120, .tabOrder = 4};

const Form kForm3{
    .name = "Form3",
    .caption = L"Vistrel媒体视窗",
    .borderStyle = BorderStyle::Single,
    .closeBoxOnly = true,
    .left = 710, .top = 257, .clientWidth = 342, .clientHeight = 266,
    .color = clBtnFace,
    .font = {kDefaultCharset, L"MS Sans Serif", -11, clWindowText},
    .components = kForm3Components,
};

}  // namespace st::desc
