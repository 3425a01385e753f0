/*
 * Checks the text of a monitor listing, one tab-separated line per monitor closed by CR LF, and
 * the two-language message for a number that matches no attached monitor. Both are compared as
 * finished wide strings built from plain values, so no display is needed.
 */
#include "monitor_list.h"

#include <gtest/gtest.h>

namespace st {
namespace {

// Colours are held as 0x00BBGGRR but printed red first, so 0x123456 must come out as #563412. A
// tab or line end inside a name would split the field or the row; each such character becomes one
// blank, so CR LF leaves two.
TEST(MonitorList, ALineHoldsEachFieldSplitByTabs) {
  const struct {
    const char* what;
    ListedMonitor monitor;
    const wchar_t* line;
  } cases[] = {
      {"the primary with the shared tint",
       {1,
        true,
        "DISPLAY#Default_Monitor#0000&0000",
        L"Display1",
        {0, 0, 1024, 768},
        {0x000000, 127},
        false},
       L"1\tprimary\tDISPLAY#Default_Monitor#0000&0000\tDisplay1\t0,0,1024,768\t#000000\t127\t"
       L"shared\r\n"},
      {"a monitor to the left, apart, in red (0x00BBGGRR)",
       {2, false, "DEL-A0B1-12345678", L"DELL U2419H", {-800, 0, 0, 600}, {0x0000FF, 50}, true},
       L"2\t-\tDEL-A0B1-12345678\tDELL U2419H\t-800,0,0,600\t#FF0000\t50\town\r\n"},
      {"a name with a tab or a line end stays on its field",
       {3, false, "x", L"a\tb\r\nc", {0, 0, 1, 1}, {0x123456, 255}, false},
       L"3\t-\tx\ta b  c\t0,0,1,1\t#563412\t255\tshared\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MonitorListLine(c.monitor), c.line) << c.what;
}

TEST(MonitorList, AnUnknownNumberIsNamedWithTheCountInBothLanguages) {
  const std::wstring message = UnknownMonitorMessage(9, 2);
  EXPECT_NE(message.find(L"没有第 9 个显示器（连接了 2 个）"), std::wstring::npos) << message;
  EXPECT_NE(message.find(L"there is no monitor 9 (2 attached)"), std::wstring::npos) << message;
  EXPECT_TRUE(message.ends_with(L"\r\n"));
}

}  // namespace
}  // namespace st
