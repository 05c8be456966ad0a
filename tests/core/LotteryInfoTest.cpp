#include <gtest/gtest.h>

#include <vector>

#include "core/LotteryInfo.h"
#include "support/ExampleTicket.h"

namespace {

// The ticket we balance the level curve against: a 1-in-1000 jackpot on a 10-coin prize unit.
LotteryInfo SampleTicket() { return ExampleTicket(0, 1); }

TEST(LotteryInfo, StartsWithNothingDerived) {
  const LotteryInfo t;
  EXPECT_EQ(t._Int_Level, -1);
  EXPECT_EQ(t._Int_TotalAmount, 0);
  EXPECT_TRUE(t._Arr_Prize.empty());
  EXPECT_EQ(t._Double_BasicCost, 0.0);
}

TEST(LotteryInfo, DerivesPrizeTableMoneyPerTicketAndFirstPrice) {
  LotteryInfo t = SampleTicket();
  t.InitWithLevel(0);
  EXPECT_EQ(t.Get_TotalAmount(), 1000);
  // 1000 / 889 is 1 in whole numbers, so the commonest grade pays one unit, not 11.25.
  EXPECT_EQ(t.Get_PrizeArr(), (std::vector<double>{10000.0, 1000.0, 100.0, 10.0}));
  EXPECT_NEAR(t.Get_BasicMPS(), 38.89, 1e-9);
  EXPECT_EQ(t.GetBasicMPS(), t.Get_BasicMPS());
  // 2 / 5 is 0 in whole numbers: 38.89 x 10 x 2.
  EXPECT_NEAR(t._Double_BasicCost, 777.8, 1e-9);
  EXPECT_NEAR(t.GetCostWithLevel(0), 777.8, 1e-9);
}

TEST(LotteryInfo, FirstPriceDividesInWholeNumbers) {
  // With a factor of 1 the step term is 2 / 1 = 2, with 3 it is 2 / 3 = 0.
  LotteryInfo one = SampleTicket();
  one._Int_CostIncFactor = 1;
  one.InitWithLevel(0);
  EXPECT_NEAR(one._Double_BasicCost, 38.89 * 12 * 2, 1e-9);

  LotteryInfo three = SampleTicket();
  three._Int_CostIncFactor = 3;
  three.InitWithLevel(0);
  EXPECT_NEAR(three._Double_BasicCost, 38.89 * 10 * 2, 1e-9);
}

struct CostCase {
  int level;
  double cost;
};

class LotteryInfoCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(LotteryInfoCost, PriceOfTheNextLevel) {
  LotteryInfo t = SampleTicket();
  t.InitWithLevel(0);
  EXPECT_NEAR(t.GetCostWithLevel(GetParam().level), GetParam().cost, 1e-6) << "level " << GetParam().level;
}

INSTANTIATE_TEST_SUITE_P(LotteryInfo, LotteryInfoCost,
                         ::testing::Values(CostCase{0, 777.8}, CostCase{1, 388.9}, CostCase{2, 583.35},
                                           CostCase{3, 777.8},     // (3 + 1) / 5 is still 0
                                           CostCase{4, 1069.475},  // (4 + 1) / 5 = 1 more ticket's worth
                                           CostCase{19, 5444.6}, CostCase{20, 0.0}));

TEST(LotteryInfo, MoneyPerTicketGrowsByTheRatePerLevel) {
  LotteryInfo t = SampleTicket();
  t.InitWithLevel(0);
  EXPECT_NEAR(t.GetMPS(1), 38.89, 1e-9);
  EXPECT_NEAR(t.GetMPS(2), 58.335, 1e-9);
  EXPECT_NEAR(t.GetMPS(20), 38.89 * 10.5, 1e-9);
}

TEST(LotteryInfo, PrizeOfAGradeAtALevel) {
  LotteryInfo t = SampleTicket();
  t.InitWithLevel(0);
  // Level 3 at half a prize per level doubles every prize: 20t, 2t and 200 on the prize list.
  EXPECT_DOUBLE_EQ(t.GetFirstPrizeWithLevel(0, 3), 20000.0);
  EXPECT_DOUBLE_EQ(t.GetFirstPrizeWithLevel(1, 3), 2000.0);
  EXPECT_DOUBLE_EQ(t.GetFirstPrizeWithLevel(2, 3), 200.0);
  EXPECT_DOUBLE_EQ(t.GetFirstPrizeWithLevel(0, 1), 10000.0);
  EXPECT_DOUBLE_EQ(t.GetFirstPrizeWithLevel(3, 0), 5.0);
  EXPECT_EQ(t.GetFirstPrizeWithLevel(4, 3), 0.0);
  EXPECT_EQ(t.GetFirstPrizeWithLevel(-1, 3), 0.0);
}

TEST(LotteryInfo, DerivesOnceAndKeepsItForTheRun) {
  LotteryInfo t = SampleTicket();
  t.InitWithLevel(5);
  const double mps = t._Double_BasicMPS;
  // Whatever the level asked for and whatever changes later, the first result stays.
  t._Double_BasicPrize = 1000.0;
  t._Arr_probabilty = {1, 1, 1};
  t.InitWithLevel(12);
  EXPECT_EQ(t._Double_BasicMPS, mps);
  EXPECT_EQ(t.Get_TotalAmount(), 1000);
  EXPECT_EQ(t.Get_PrizeArr().size(), 4u);
}

TEST(LotteryInfo, SingleLevelTicketIsFreeAndWorkedOutEveryTime) {
  LotteryInfo t = SampleTicket();
  t._Int_MAXLevel = 1;
  t.InitWithLevel(0);
  EXPECT_EQ(t._Double_BasicCost, 0.0);
  EXPECT_EQ(t.GetCostWithLevel(0), 0.0);
  EXPECT_EQ(t.GetCostWithLevel(1), 0.0);
  EXPECT_NEAR(t._Double_BasicMPS, 38.89, 1e-9);

  t._Double_BasicPrize = 20.0;
  t.InitWithLevel(1);
  EXPECT_NEAR(t._Double_BasicMPS, 77.78, 1e-9);
  EXPECT_EQ(t.Get_PrizeArr()[0], 20000.0);
}

}  // namespace
