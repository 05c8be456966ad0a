#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"

class Collider2D;
class Transform;

// The flapper's segment detector: every physics step it looks for segment markers within a
// circle around itself and remembers the last one it found.
class Stopper : public Component {
public:
  static constexpr float kRadius = 30.0f;

  // --- authored ---
  uint32_t layerMask = 0;  // the layers of the segment markers

  void Awake() override;
  void FixedUpdate() override;

  // The last segment seen, -1 before any.
  int IndexStopper() const { return indexStopper; }
  // A marker is under the flapper now.
  bool IsStay() const { return isStay; }
  // The z of the flapper's local rotation as a quaternion: above 0 while it leans
  // counter-clockwise (its tip to the right of the pivot), 0 or below otherwise.
  float QuaternionZ() const;

private:
  Transform* tr = nullptr;
  int indexStopper = -1;
  bool isStay = false;
  std::vector<Collider2D*> found_;  // kept between steps: nothing is allocated once it has grown
};
