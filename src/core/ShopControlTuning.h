#pragma once

#include <vector>

// The gem shop's values from a room's "ShopControl" section: the three gold bags' multipliers
// (seconds of total income each pays) and the gem price of all six entries.
struct ShopControlTuning {
  static constexpr int kGoldBags = 3;
  static constexpr int kEntries = 6;
  std::vector<double> _Arr_MPSRate{600.0, 3600.0, 18000.0};
  std::vector<int> _Arr_Cost{30, 150, 600, 100, 100, 180};
};
