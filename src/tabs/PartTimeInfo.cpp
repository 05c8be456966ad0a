#include "tabs/PartTimeInfo.h"

#include <cmath>

double PartTimeInfo::GetCostWithLevel(int L) const {
  if (L <= 0) return _Double_BasicCost;
  return L * 1.2 * (_Double_BasicCost * 0.5);
}

double PartTimeInfo::GetTotalWorkSecWithLevel(int L) const { return (1.0 - 0.005 * L) * _Double_TotalWorkSec; }

int PartTimeInfo::GetCurrentGemCost(int L, double remain) const {
  const double g = std::ceil(remain / GetTotalWorkSecWithLevel(L) * _Int_CostImdComp);
  // Compared as a double first: a clock set far ahead gives a share no int can hold, and that
  // still costs just the full price.
  if (!(g >= 1.0)) return 0;
  if (g >= static_cast<double>(_Int_CostImdComp)) return _Int_CostImdComp;
  return static_cast<int>(g);
}

double PartTimeInfo::GetRewardWithMPS(double lotteryMPS) const {
  return _Double_RewardRate * _Double_TotalWorkSec * lotteryMPS;
}
