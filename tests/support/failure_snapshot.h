#pragma once
// What the desktop looked like when a check failed: printed once per failing test, so
// that a failure seen once, on a machine no one watches, still says what stood where.
#include <gtest/gtest.h>

namespace testing_support {

class FailureSnapshot : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { printed_ = false; }
  void OnTestPartResult(const testing::TestPartResult& result) override;

 private:
  bool printed_ = false;
};

}  // namespace testing_support
