#pragma once

#include <string_view>

#include "platform/anim/AnimationEventArg.h"

// Mixed into a component whose operations are called by the animation events of an Animator on
// the same object:
//
//   class PrizeEffect : public Component, public AnimationEventReceiver {
//     bool OnAnimationEvent(std::string_view name, const AnimationEventArg&) override {
//       if (name != "EndAnimating") return false;
//       EndAnimating();
//       return true;
//     }
//   };
//
// A name switch keeps a fired event free of allocation, and a receiver knows its own names best.
class AnimationEventReceiver {
public:
  virtual ~AnimationEventReceiver() = default;
  // Runs the operation called `name`; true when this receiver has such an operation. Every
  // receiver on the object is asked, in component order.
  virtual bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) = 0;
};
