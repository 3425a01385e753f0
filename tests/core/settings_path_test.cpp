/*
 * Feeds a table of module paths to SettingsPathForModule and expects for each an .ini path in the
 * same folder.
 */
#include "settings_path.h"

#include <gtest/gtest.h>

namespace st {
namespace {

TEST(SettingsPath, ReplacesTheExtensionOfTheFileNameOnly) {
  // Only the last dot after the final separator starts an extension: Screen.Tint.exe keeps
  // Screen.Tint, while my.tools\ScreenTint has none and gains .ini.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"C:\\Tools\\ScreenTint.exe", L"C:\\Tools\\ScreenTint.ini"},
      {L"C:\\Tools\\ScreenTint", L"C:\\Tools\\ScreenTint.ini"},
      {L"C:\\my.tools\\ScreenTint", L"C:\\my.tools\\ScreenTint.ini"},
      {L"C:\\Tools\\Screen.Tint.exe", L"C:\\Tools\\Screen.Tint.ini"},
      {L"C:\\Tools\\.exe", L"C:\\Tools\\.ini"},
      {L"C:ScreenTint.exe", L"C:ScreenTint.ini"},
      {L"Z:/tmp/run/ScreenTint.exe", L"Z:/tmp/run/ScreenTint.ini"},
      {L"C:\\屏幕\\表示\\ScreenTint.exe", L"C:\\屏幕\\表示\\ScreenTint.ini"},
      {L"\\\\server\\share.x\\tint", L"\\\\server\\share.x\\tint.ini"},
  };
  for (const auto& [exe, ini] : cases) EXPECT_EQ(SettingsPathForModule(exe), ini);
}

}  // namespace
}  // namespace st
