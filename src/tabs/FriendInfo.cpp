#include "tabs/FriendInfo.h"

#include <cmath>

double FriendInfo::GetMPSWithLevl(int L) const {
  if (L == 0) return _Double_BaseMPS;
  return _Double_BaseMPS * std::pow(_Double_BaseRate, L - 1);
}

double FriendInfo::GetIncomeWithLevel(int L) const { return GetMPSWithLevl(L) * _Double_WorkDuration; }

double FriendInfo::GetCostWithLevel(int L) const {
  if (L >= 1) return _Double_BaseMPS * std::pow(_Double_BaseRate, L - 1) * (_Double_CostPerMPS + L * _Int_CostPerLevel);
  // Buying costs half as much again as the first upgrade would, priced one level below.
  return _Double_BaseMPS * std::pow(_Double_BaseRate, -1) * (_Double_CostPerMPS + _Int_CostPerLevel) * 1.5;
}
