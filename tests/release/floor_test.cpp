#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "api_floor.h"
#include "installed.h"
#include "pe_image.h"

namespace release {
namespace {

// The released executable keeps to the oldest supported Windows: its header says so,
// and it imports nothing newer, so that newer calls stay looked up at run time.
TEST(Floor, TheProgramSaysWindows7AndImportsNothingNewer) {
  const std::string bytes = ReadBytes(ReleasedProgram());
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  const st::pe::Image image = st::pe::ReadImage(data);
  EXPECT_EQ(image.machine, sizeof(void*) == 8 ? 0x8664 : 0x14C);
  EXPECT_EQ(image.osVersion, st::pe::kSupportedFloor);
  EXPECT_EQ(image.subsystemVersion, st::pe::kSupportedFloor);
  EXPECT_EQ(image.timeDateStamp, 0u) << "the link time is in the header: not reproducible";
  EXPECT_GT(image.imports.size(), 50u);
  for (const std::string& problem : st::pe::ImportsAboveFloor(
           image.imports, st::pe::kSupportedFloor, st::pe::DocumentedMinimums())) {
    ADD_FAILURE() << problem;
  }
}

}  // namespace
}  // namespace release
