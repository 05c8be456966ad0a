/*
 * Pins the sums behind a timed job, using one of 3600 s that costs 500 to buy and 10 gems to
 * finish at once. The level shortens the work, which in turn changes the gem price of the time
 * left; the reward is worked out from the money per scratch instead.
 */
#include <gtest/gtest.h>

#include "tabs/PartTimeInfo.h"

namespace {

PartTimeInfo HourJob() {
  PartTimeInfo p;
  p._Double_TotalWorkSec = 3600.0;
  p._Int_CostImdComp = 10;
  p._Double_BasicCost = 500.0;
  p._Double_RewardRate = 0.02;
  return p;
}

struct GemCase {
  int level;
  double remain;
  int gems;
};

class PartTimeInfoGemCost : public ::testing::TestWithParam<GemCase> {};

TEST_P(PartTimeInfoGemCost, ShareOfTheWorkLeftRoundedUp) {
  const GemCase& c = GetParam();
  EXPECT_EQ(HourJob().GetCurrentGemCost(c.level, c.remain), c.gems)
      << "level " << c.level << ", " << c.remain << " s left";
}

// The price is 10 x remaining / total, rounded up and kept within 0 to 10. With 1440 s left it is
// exactly 4, with 1441 s just over 4 and so 5. The huge value must be capped, not overflow the
// whole number.
INSTANTIATE_TEST_SUITE_P(PartTimeInfo, PartTimeInfoGemCost,
                         ::testing::Values(GemCase{0, 1800.0, 5}, GemCase{0, 1.0, 1}, GemCase{0, 0.0, 0},
                                           GemCase{0, -30.0, 0}, GemCase{0, 3600.0, 10}, GemCase{0, 3601.0, 10},
                                           GemCase{0, 1e300, 10},
                                           // at level 100 the job is 1800 s long, so 900 s is half of it
                                           GemCase{100, 900.0, 5}, GemCase{0, 1799.0, 5}, GemCase{0, 1441.0, 5},
                                           GemCase{0, 1440.0, 4}));

TEST(PartTimeInfo, EachLevelTakesHalfAPercentOffTheWork) {
  const PartTimeInfo p = HourJob();
  EXPECT_DOUBLE_EQ(p.GetTotalWorkSecWithLevel(0), 3600.0);
  EXPECT_DOUBLE_EQ(p.GetTotalWorkSecWithLevel(100), 1800.0);
  PartTimeInfo shortJob;
  shortJob._Double_TotalWorkSec = 100.0;
  // 50 levels take off 25 percent, leaving 75 of 100 s.
  EXPECT_DOUBLE_EQ(shortJob.GetTotalWorkSecWithLevel(50), 75.0);
}

TEST(PartTimeInfo, LevelPricesAreSixTenthsOfTheBuyingPricePerLevel) {
  const PartTimeInfo p = HourJob();
  EXPECT_EQ(p.GetCostWithLevel(0), 500.0);
  EXPECT_EQ(p.GetCostWithLevel(-1), 500.0);
  // 0.6 x 500 x 1 = 300, so the first upgrade costs less than buying the job.
  EXPECT_DOUBLE_EQ(p.GetCostWithLevel(1), 300.0);
  EXPECT_DOUBLE_EQ(p.GetCostWithLevel(10), 3000.0);
}

TEST(PartTimeInfo, RewardFollowsTheTicketNotTheLevel) {
  const PartTimeInfo p = HourJob();
  // 0.02 x 3600 s x 50 per scratch
  EXPECT_DOUBLE_EQ(p.GetRewardWithMPS(50.0), 3600.0);
  EXPECT_DOUBLE_EQ(p.GetRewardWithMPS(0.0), 0.0);
}

}  // namespace
