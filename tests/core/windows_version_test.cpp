/*
 * Checks the decisions that depend on the Windows version, using fixed version numbers so that the
 * result does not depend on the machine running the tests. Both feature checks rest on a minimum
 * version, and the last test covers the ordering and the text form.
 */
#include "windows_version.h"

#include <gtest/gtest.h>

namespace st {
namespace {

// The versions a user may run, as the system reports them.
constexpr WindowsVersion kSeven{6, 1, 7601}, kEight{6, 2, 9200}, kEightOne{6, 3, 9600},
    k1809{10, 0, 17763}, k1903{10, 0, 18362}, k1909{10, 0, 18363}, k2004{10, 0, 19041},
    k22H2{10, 0, 19045}, kEleven{10, 0, 22631};

// The boundary falls between builds 18363 and 19041. {10, 1, 0} passes with build 0 because a
// higher minor number outranks any build.
TEST(WindowsVersion, CaptureExclusionIsAskedForFromWindows10Version2004On) {
  const struct {
    WindowsVersion running;
    bool asks;
  } cases[] = {{kSeven, false}, {kEight, false}, {kEightOne, false}, {k1809, false},
               {k1903, false},  {k1909, false},  {k2004, true},      {k22H2, true},
               {kEleven, true}, {{10, 1, 0}, true}, {{11, 0, 0}, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(HonoursCaptureExclusion(c.running), c.asks) << VersionText(c.running);
  }
}

TEST(WindowsVersion, AutoHideBarsOfEveryMonitorAreNamedFromWindows8On) {
  EXPECT_FALSE(NamesAutoHideBarsOfEveryMonitor(kSeven));
  EXPECT_TRUE(NamesAutoHideBarsOfEveryMonitor(kEight));
  EXPECT_TRUE(NamesAutoHideBarsOfEveryMonitor(kEightOne));
  EXPECT_TRUE(NamesAutoHideBarsOfEveryMonitor(kEleven));
}

TEST(WindowsVersion, ComparesMajorThenMinorThenBuildAndPrintsTheBuildWhereItHasOne) {
  EXPECT_LT(kSeven, kEight);
  // The build of 99999 must not lift 6.3 above 10.0, because the major number decides first.
  EXPECT_LT((WindowsVersion{6, 3, 99999}), k1809);
  EXPECT_LT(kWindows10, k1809);
  EXPECT_LT(k22H2, kEleven);
  EXPECT_EQ(VersionText(kWindows7), "6.1");
  EXPECT_EQ(VersionText(k22H2), "10.0.19045");
}

}  // namespace
}  // namespace st
