/*
 * Turns monitor data into text for the command line: a listing line built field by field, and a
 * two-language error that puts the same two numbers into both sentences.
 */
#include "monitor_list.h"

namespace st {
namespace {

std::wstring Number(long long value) { return std::to_wstring(value); }

// Keeps only the low eight bits, so a caller may pass a shifted colour without masking it.
std::wstring Hex2(unsigned value) {
  constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

}  // namespace

std::wstring MonitorListLine(const ListedMonitor& m) {
  // A TColor is 0x00BBGGRR.
  const auto color = static_cast<unsigned>(m.tint.color);
  std::wstring line = Number(static_cast<long long>(m.number));
  line += m.primary ? L"\tprimary\t" : L"\t-\t";
  line.append(m.id.begin(), m.id.end());
  line += L'\t';
  // A tab would split the name into two fields and a line break would end the record early, so
  // each control character becomes a space.
  for (const wchar_t c : m.name) line += c == L'\t' || c < L' ' ? L' ' : c;
  line += L'\t' + Number(m.bounds.left) + L',' + Number(m.bounds.top) + L',' +
          Number(m.bounds.right) + L',' + Number(m.bounds.bottom);
  // Red sits in the lowest byte and goes first: 0x00332211 gives #112233.
  line += L"\t#" + Hex2(color) + Hex2(color >> 8) + Hex2(color >> 16);
  line += L'\t' + Number(m.tint.opacity);
  line += m.apart ? L"\town\r\n" : L"\tshared\r\n";
  return line;
}

std::wstring UnknownMonitorMessage(unsigned number, std::size_t attached) {
  const std::wstring n = Number(number), count = Number(static_cast<long long>(attached));
  return L"ScreenTint：没有第 " + n + L" 个显示器（连接了 " + count +
         L" 个）；ScreenTint.exe /monitors 列出它们。\r\n" + L"ScreenTint: there is no monitor " +
         n + L" (" + count + L" attached); ScreenTint.exe /monitors lists them.\r\n";
}

}  // namespace st
