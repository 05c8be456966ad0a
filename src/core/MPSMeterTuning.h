#pragma once

// The income meter's values from a room's "MPSMeter" section; both are seconds above 0.
struct MPSMeterTuning {
  float _Float_MaxLifeTime = 10.0f;
  float _Float_RefreshTime = 0.5f;
};
