#include "core/LotteryInfo.h"

#include <cstddef>

void LotteryInfo::InitWithLevel(int /*level*/) {
  if (_Double_BasicCost > 0.0) return;

  const size_t n = _Arr_probabilty.size();
  _Double_BasicMPS = 0.0;
  _Int_TotalAmount = 0;
  _Arr_Prize.assign(n, 0.0);
  for (int w : _Arr_probabilty) _Int_TotalAmount += w;

  const int total = _Int_TotalAmount;
  for (size_t g = 0; g < n; ++g) {
    const int w = _Arr_probabilty[g];
    // The loader refuses weights below 1; a hand-made record with one gets no prize rather than
    // a division by zero.
    if (w <= 0 || total <= 0) continue;
    // Whole multiples of the prize unit: the rarer the grade, the more units it pays.
    _Arr_Prize[g] = _Double_BasicPrize * static_cast<double>(total / w);
    _Double_BasicMPS += _Arr_Prize[g] * (static_cast<double>(w) / static_cast<double>(total));
  }

  if (_Int_MAXLevel == 1) {
    _Double_BasicCost = 0.0;
  } else {
    // Twice what the level-1 step of GetCostWithLevel would charge.
    const double b = _Double_BasicMPS;
    _Double_BasicCost = b * (2 / _Int_CostIncFactor + _Int_MAXRequiredCount) * 2;
  }
}

double LotteryInfo::GetMPS(int level) const {
  const double b = _Double_BasicMPS;
  return b + b * (level - 1) * _Double_IncreaseRate;
}

double LotteryInfo::GetCostWithLevel(int level) const {
  if (level == _Int_MAXLevel) return 0.0;
  if (level == 0) return _Double_BasicCost;
  const double b = _Double_BasicMPS;
  return (b + b * (level - 1) * _Double_IncreaseRate) * ((level + 1) / _Int_CostIncFactor + _Int_MAXRequiredCount);
}

double LotteryInfo::GetFirstPrizeWithLevel(int grade, int level) const {
  if (grade < 0 || static_cast<size_t>(grade) >= _Arr_Prize.size()) return 0.0;
  const double p = _Arr_Prize[static_cast<size_t>(grade)];
  return p + _Double_IncreaseRate * (level - 1) * p;
}
