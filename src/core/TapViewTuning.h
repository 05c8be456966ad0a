#pragma once

// The tab panel's own value from a room's "TapView" section.
struct TapViewTuning {
  float _Float_TapViewShowAnimFrame = 12.0f;  // frames the slide takes, 1 to 600
};
