#pragma once

#include "platform/runtime/Vec2.h"

// A press, drag or release of the mouse or a finger, in canvas units (720 x 1280, y down from
// the top of the screen).
struct PointerEvent {
  enum class Kind { Down, Move, Up, Wheel };
  Kind kind = Kind::Down;
  Vec2 position{};
  int pointerId = 0;
  float wheel = 0.0f;  // Wheel: scroll amount, positive upward
};
