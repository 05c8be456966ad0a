/*
 * Runs a table of second counts through PopUpView::RemainText and compares the texts.
 */
#include <gtest/gtest.h>

#include "events/PopUpView.h"

namespace {

TEST(PopUpViewRemainText, WholeMinutesThenTheWholeSecondsOfTheMinute) {
  // Fractions are dropped, not rounded: 244.99 leaves 4.99 after four minutes, shown as 4;
  // negative time reads as zero.
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {
      {245.2, "4 : 5"}, {244.99, "4 : 4"}, {600.0, "10 : 0"}, {59.9, "0 : 59"},
      {60.0, "1 : 0"},  {0.4, "0 : 0"},    {3725.0, "62 : 5"}, {-3.0, "0 : 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(PopUpView::RemainText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
