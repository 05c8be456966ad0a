#pragma once

#include <string>

// The one optional argument an animation event hands to its operation. The text lives in the
// controller, so passing it on never copies.
struct AnimationEventArg {
  enum class Kind { None, Int, Float, String };

  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};
