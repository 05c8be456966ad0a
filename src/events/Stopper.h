#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Collider2D;
class PhysicsWorld;
class Transform;

// The flapper's segment detector: every physics step it looks for segment markers within a
// circle around itself and remembers the last one it found. The world is asked again only when
// its answer can differ: the flapper moved, or markers were moved, added, removed or hidden.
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
  // The physics world, looked up again only when the application's services change.
  PhysicsWorld* world_ = nullptr;
  uint64_t servicesSeen_ = 0;
  bool looked_ = false;
  // What `found_` answered: the world, its marker layers' version, where and which layers.
  bool asked_ = false;
  const PhysicsWorld* askedWorld_ = nullptr;
  uint64_t askedVersion_ = 0;
  Vec2 askedCenter_{};
  uint32_t askedMask_ = 0;
};
