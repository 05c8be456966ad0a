#pragma once

#include <string>
#include <vector>

// The banner's values from a room's "FlowTextView" section: its messages (at least one), how far
// they move each frame, and the pause after the last one.
struct FlowTextViewTuning {
  std::vector<std::string> _Arr_FlowString{"Welcome!"};
  float _Float_FlowSpeed = 2.0f;
  float _Float_Interval = 2.0f;
};
