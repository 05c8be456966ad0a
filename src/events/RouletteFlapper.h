#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Rigidbody2D;

// What makes the flapper bend and spring back: it keeps the flapper's body on its pivot, pulls
// it back toward hanging straight like a leaf spring, and stops it bending past its limit.
class RouletteFlapper : public Component {
public:
  // --- authored ---
  Rigidbody2D* body = nullptr;
  float stiffness = 0.0f;   // torque per radian of bend
  float limitDegrees = 60.0f;

  // The pivot is where the flapper stands when it wakes.
  void Awake() override;
  void FixedUpdate() override;

private:
  Vec2 pivot_{};
};
