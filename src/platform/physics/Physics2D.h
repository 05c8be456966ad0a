#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Vec2.h"

class Collider2D;
class Component;
class PhysicsWorld;

// Queries on the physics world, in the shape game code asks them. The variants that take a
// vector write into it (cleared first) so that a caller keeping one around allocates nothing.
class Physics2D {
public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  Physics2D() = delete;

  // The colliders on layers in `layerMask` whose shape overlaps the circle, in creation order.
  static std::vector<Collider2D*> OverlapCircleAll(PhysicsWorld& world, Vec2 center, float radius,
                                                   uint32_t layerMask = kAllLayers);
  static void OverlapCircleAll(PhysicsWorld& world, Vec2 center, float radius, uint32_t layerMask,
                               std::vector<Collider2D*>& out);
  // The same, on the world registered in the application of `any`; empty without one.
  static std::vector<Collider2D*> OverlapCircleAll(const Component& any, Vec2 center, float radius,
                                                   uint32_t layerMask = kAllLayers);
  static void OverlapCircleAll(const Component& any, Vec2 center, float radius, uint32_t layerMask,
                               std::vector<Collider2D*>& out);
  // The top-most collider containing the world point, or null.
  static Collider2D* OverlapPoint(PhysicsWorld& world, Vec2 point);
};
