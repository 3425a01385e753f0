#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "api_floor.h"
#include "installed.h"
#include "pe_image.h"

namespace release {
namespace {

// Each released executable keeps to the oldest supported Windows: its header says so,
// and it imports nothing newer, so that newer calls stay looked up at run time.
class FloorOf : public testing::TestWithParam<std::wstring (*)()> {};

TEST_P(FloorOf, SaysWindows7AndImportsNothingNewer) {
  const std::string bytes = ReadFileBytes(GetParam()());
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  const st::pe::Image image = st::pe::ReadImage(data);
  EXPECT_EQ(image.machine, sizeof(void*) == 8 ? 0x8664 : 0x14C);
  const st::WindowsVersion floor = st::pe::kSupportedFloor;
  EXPECT_EQ(image.osVersion, (st::pe::Version{static_cast<std::uint16_t>(floor.major),
                                              static_cast<std::uint16_t>(floor.minor)}));
  EXPECT_EQ(image.subsystemVersion, image.osVersion);
  EXPECT_EQ(image.timeDateStamp, 0u) << "the link time is in the header: not reproducible";
  EXPECT_GT(image.imports.size(), 10u);
  for (const std::string& problem : st::pe::ImportsAboveFloor(
           image.imports, st::pe::kSupportedFloor, st::pe::DocumentedMinimums())) {
    ADD_FAILURE() << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Floor, FloorOf, testing::Values(&ReleasedProgram, &ReleasedUninstaller),
                         [](const testing::TestParamInfo<std::wstring (*)()>& param) {
                           return std::string(param.index == 0 ? "TheProgram" : "TheUninstaller");
                         });

// Each supported Windows is declared, so that none answers version questions for an
// older one or applies compatibility behaviour to the program; and none before 7.
TEST(Floor, TheManifestDeclaresEachSupportedWindowsAndNoOlderOne) {
  const std::string bytes = ReadFileBytes(ReleasedProgram());
  ASSERT_FALSE(bytes.empty());
  const struct {
    const char* windows;
    const char* id;
    bool declared;
  } cases[] = {{"Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}", false},
               {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", true},
               {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", true},
               {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", true},
               {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", true}};
  for (const auto& c : cases) {
    const std::string element = std::string("<supportedOS Id=\"") + c.id + "\"/>";
    EXPECT_EQ(bytes.find(element) != std::string::npos, c.declared) << "Windows " << c.windows;
  }
}

}  // namespace
}  // namespace release
