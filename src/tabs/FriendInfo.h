#pragma once

#include <string>

// One class of one friend type: who the friend is, what it earns per second at each level and
// what each level costs. Levels start at 1 when bought; level 0 is "not owned yet".
class FriendInfo {
public:
  // Money per second at level L; levels 0 and 1 both earn the base rate.
  double GetMPSWithLevl(int L) const;
  // Money paid at the end of one work cycle at level L.
  double GetIncomeWithLevel(int L) const;
  // The price of going from level L to L + 1; at L = 0 it is the price of buying the friend.
  double GetCostWithLevel(int L) const;

  int _Int_Index = 0;
  int _Int_Type = 0;
  int _Int_Class = 0;
  int _Int_RequirementSpoonIndex = 0;
  int _Int_MaxLevel = 1;
  std::string _Str_Name;
  double _Double_BaseMPS = 0.0;
  double _Double_BaseRate = 1.0;
  double _Double_WorkDuration = 1.0;
  double _Double_BaseCost = 0.0;
  double _Double_CostPerMPS = 0.0;
  int _Int_CostPerLevel = 0;
  int _Int_FeverChance = 0;
  std::string _Srite_Basic;
};
