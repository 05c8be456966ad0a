#pragma once

#include <string>

// One part-time job: bought once, it works for a while and then pays a lump sum sized by the
// ticket being played. Each level takes half a percent of the base time off the work.
class PartTimeInfo {
public:
  // The price of going from level L to L + 1; at L = 0 (or below) the buying price.
  double GetCostWithLevel(int L) const;
  // Seconds of one job at level L.
  double GetTotalWorkSecWithLevel(int L) const;
  // Gems to finish now with `remain` seconds still to go at level L: the share of the work left,
  // rounded up, never more than `_Int_CostImdComp` and 0 once nothing is left.
  int GetCurrentGemCost(int L, double remain) const;
  // What one finished job pays while a ticket worth `lotteryMPS` per scratch is played; the
  // job's level does not change it.
  double GetRewardWithMPS(double lotteryMPS) const;

  int _Int_Index = 0;
  double _Double_RewardRate = 0.0;
  double _Double_BasicCost = 0.0;
  double _Double_TotalWorkSec = 1.0;
  int _Int_CostImdComp = 0;
  int _Int_RequirementIndex = -1;
  int _Int_RequireSpoonIndex = 0;
  int _Int_MAXlevel = 100;
  std::string _Sprite_Icon;
};
