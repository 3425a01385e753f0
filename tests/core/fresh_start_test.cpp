/*
 * Checks how a request of quick actions is reduced for a program that is only now starting. An
 * empty optional means that nothing is to start, while an engaged optional holding an empty
 * request means a start with no further actions.
 */
#include "fresh_start.h"

#include <gtest/gtest.h>

namespace st {
namespace {

using A = QuickAction;

TEST(FreshStart, EndingOrHidingStartsNothing) {
  // One ending or hiding action decides, even after others that set values.
  const QuickRequest cases[] = {{{A::Exit}},
                                {{A::Hide}},
                                {{A::Color, 9}, {A::Hide}},
                                {{A::Show}, {A::Exit}, {A::Opacity, 90}}};
  for (const QuickRequest& request : cases) EXPECT_FALSE(RequestForAFreshStart(request));
}

// The start shows the tint, so showing and toggling add nothing; values keep their order.
TEST(FreshStart, KeepsTheValuesInOrderAndDropsShowingAndToggling) {
  const struct {
    QuickRequest given, kept;
  } cases[] = {
      {{{A::Color, 9}, {A::Opacity, 200}}, {{A::Color, 9}, {A::Opacity, 200}}},
      {{{A::Opacity, 90}, {A::Darker}, {A::Lighter}, {A::Darker}},
       {{A::Opacity, 90}, {A::Darker}, {A::Lighter}, {A::Darker}}},
      {{{A::Toggle}, {A::Color, 4}, {A::Show}}, {{A::Color, 4}}},
      {{{A::Show}}, {}},
      {{{A::Toggle}, {A::Toggle}}, {}},
  };
  for (const auto& c : cases) {
    const auto kept = RequestForAFreshStart(c.given);
    // The assertion must precede the dereference below, as the optional may be empty.
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, c.kept);
  }
}

}  // namespace
}  // namespace st
