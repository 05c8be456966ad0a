#pragma once

#include <vector>

#include "platform/runtime/Vec2.h"

// The fever gauge's values from a room's "FeverGauge" section.
struct FeverGaugeTuning {
  int _Int_IncUnit = 0;            // points per counted tap, 0 or more
  int _Int_MaxGauge = 1;           // ceiling of the gauge, at least 1
  int _Int_Threshold = 1;          // fever from here on, 1 to the ceiling
  int _Int_DecUnit = 0;            // points per drain tick, 0 or more
  int _Int_DecBoostThreshold = 0;  // drain ticks before the drain speeds up, 0 or more
  std::vector<Color> _Arr_BarColor;  // normal, then the two fever flash colours: 3 at least
};
