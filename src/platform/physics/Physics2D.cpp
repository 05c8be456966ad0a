/*
 * Forwards overlap queries to a PhysicsWorld, given directly or looked up through a component's
 * application context; the variants that return a vector fill a local one through the same call.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Component.h"

std::vector<Collider2D*> Physics2D::OverlapCircleAll(PhysicsWorld& world, Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> out;
  world.OverlapCircle(center, radius, layerMask, out);
  return out;
}

void Physics2D::OverlapCircleAll(PhysicsWorld& world, Vec2 center, float radius, uint32_t layerMask,
                                 std::vector<Collider2D*>& out) {
  // OverlapCircle clears `out` itself, so results of an earlier query do not pile up.
  world.OverlapCircle(center, radius, layerMask, out);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Component& any, Vec2 center, float radius,
                                                     uint32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapCircleAll(any, center, radius, layerMask, out);
  return out;
}

void Physics2D::OverlapCircleAll(const Component& any, Vec2 center, float radius, uint32_t layerMask,
                                 std::vector<Collider2D*>& out) {
  // Cleared here too, because without a registered world OverlapCircle is not called and the
  // caller's old results would remain.
  out.clear();
  if (PhysicsWorld* world = any.Context().Service<PhysicsWorld>()) world->OverlapCircle(center, radius, layerMask, out);
}

Collider2D* Physics2D::OverlapPoint(PhysicsWorld& world, Vec2 point) { return world.ColliderAt(point); }
