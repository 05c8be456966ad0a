#pragma once

#include <string>

#include "platform/runtime/Vec2.h"

// One button as the builders lay it out: an image that takes the taps, with an optional
// centred label child named "Label".
struct ButtonDef {
  std::string name{};
  Vec2 pos{};               // the centre's distance from the anchor
  Vec2 size{};
  Vec2 anchor{0.5f, 0.5f};  // on the parent, 0..1, y up
  std::string sprite{};
  std::string label{};       // no label child when empty
  int labelSize = 0;        // the label's largest size; 0 = four tenths of the button's height
};
