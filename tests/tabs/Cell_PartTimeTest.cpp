#include "tabs/Cell_PartTime.h"

#include <gtest/gtest.h>

namespace {

TEST(Cell_PartTimeText, TimeSavedByALevelIsHalfAPercentOfTheBaseTime) {
  // At level 100 a 3600 s job works 1800 s: each level took 18 s off.
  EXPECT_EQ(Cell_PartTime::DecTimeText(3600), "- 18s\"");
  EXPECT_EQ(Cell_PartTime::DecTimeText(60), "- 0.3s\"");
  EXPECT_EQ(Cell_PartTime::DecTimeText(1000), "- 5s\"");
}

TEST(Cell_PartTimeText, RemainingTimeShowsHoursMinutesSecondsWithoutTheDays) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "00 H 00 M 00 S "},
      {59.9, "00 H 00 M 59 S "},
      {60, "00 H 01 M 00 S "},
      {3600 + 2 * 60 + 3, "01 H 02 M 03 S "},
      {25 * 3600, "01 H 00 M 00 S "},          // a whole day is dropped
      {2 * 86400 + 23 * 3600 + 59 * 60 + 59, "23 H 59 M 59 S "},
      {-5, "00 H 00 M 00 S "},
  };
  for (const auto& c : cases) EXPECT_EQ(Cell_PartTime::RemainTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
