/*
 * Pins a friend's earnings and prices for one sample record with round numbers. Money per second
 * is 2 x 1.5^(level - 1), with level 0 counted as level 1; income multiplies that by the 4 s of
 * work, and the upgrade price by 10 plus the level.
 */
#include <gtest/gtest.h>

#include "tabs/FriendInfo.h"

namespace {

FriendInfo SampleFriend() {
  FriendInfo f;
  f._Double_BaseMPS = 2.0;
  f._Double_BaseRate = 1.5;
  f._Double_CostPerMPS = 10.0;
  f._Int_CostPerLevel = 1;
  f._Double_WorkDuration = 4.0;
  return f;
}

TEST(FriendInfo, LevelsZeroAndOneEarnTheBaseRate) {
  const FriendInfo f = SampleFriend();
  EXPECT_EQ(f.GetMPSWithLevl(0), 2.0);
  EXPECT_EQ(f.GetMPSWithLevl(1), 2.0);
  EXPECT_DOUBLE_EQ(f.GetMPSWithLevl(2), 3.0);
  EXPECT_DOUBLE_EQ(f.GetMPSWithLevl(3), 4.5);
}

TEST(FriendInfo, IncomePerCycleIsMoneyPerSecondTimesTheWork) {
  const FriendInfo f = SampleFriend();
  EXPECT_DOUBLE_EQ(f.GetIncomeWithLevel(0), 8.0);
  EXPECT_DOUBLE_EQ(f.GetIncomeWithLevel(3), 18.0);
}

TEST(FriendInfo, UpgradePriceGrowsWithMoneyPerSecondAndLevel) {
  const FriendInfo f = SampleFriend();
  EXPECT_DOUBLE_EQ(f.GetCostWithLevel(1), 2.0 * 11);
  EXPECT_DOUBLE_EQ(f.GetCostWithLevel(3), 58.5);  // 4.5 x (10 + 3)
}

TEST(FriendInfo, BuyingCostsHalfAgainTheStepBelowLevelOne) {
  const FriendInfo f = SampleFriend();
  // 2 / 1.5 x (10 + 1) x 1.5
  EXPECT_DOUBLE_EQ(f.GetCostWithLevel(0), 22.0);
  // At rate 1.5 the division and the half on top cancel out, giving a plain 2 x 11. Rate 2 keeps
  // them apart: 1 x 11 x 1.5 = 16.5.
  FriendInfo steep = SampleFriend();
  steep._Double_BaseRate = 2.0;
  EXPECT_DOUBLE_EQ(steep.GetCostWithLevel(0), 2.0 / 2.0 * 11 * 1.5);
}

}  // namespace
