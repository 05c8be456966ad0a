/*
 * Finds the marker colliders around the flapper and turns their names into the segment number the
 * wheel reads when it stops. FixedUpdate repeats the circle query only when one of its inputs has
 * changed, but reads the names from the kept list at every step. The contact flag follows that
 * list, while the segment number outlasts it.
 */
#include "events/Stopper.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

void Stopper::Awake() {
  tr = &GetGameObject().GetTransform();
  found_.reserve(8);
}

void Stopper::FixedUpdate() {
  if (!tr) return;
  const AppContext& ctx = Context();
  if (!looked_ || ctx.ServicesVersion() != servicesSeen_) {
    world_ = ctx.Service<PhysicsWorld>();
    servicesSeen_ = ctx.ServicesVersion();
    looked_ = true;
  }
  PhysicsWorld* world = world_;
  const Vec2 center = tr->Position();
  const uint64_t version = world ? world->LayersVersion(layerMask) : 0;
  // With no world the list is emptied and stays so until a world appears.
  if (!asked_ || world != askedWorld_ || version != askedVersion_ || center != askedCenter_ ||
      layerMask != askedMask_) {
    found_.clear();
    if (world) Physics2D::OverlapCircleAll(*world, center, kRadius, layerMask, found_);
    asked_ = true;
    askedWorld_ = world;
    askedVersion_ = version;
    askedCenter_ = center;
    askedMask_ = layerMask;
  }
  isStay = !found_.empty();
  for (const Collider2D* c : found_) {
    // Markers are named after their segment; another name on the layer is not a segment.
    const std::string& name = c->GetGameObject().Name();
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be a number: "3" gives 3, while "3a" leaves the old value. If several
    // markers overlap, the last numeric one in the list wins.
    if (error == std::errc() && end == name.data() + name.size()) indexStopper = value;
  }
}

float Stopper::QuaternionZ() const {
  if (!tr) return 0.0f;
  // A turn of a degrees about the view axis is the quaternion (0, 0, sin(a/2), cos(a/2)).
  const float radians = tr->LocalRotation() * 3.14159265358979f / 180.0f;
  // Only the sign matters to the prize: a lean of 20 degrees gives about 0.17, and -20 gives about
  // -0.17.
  return std::sin(radians * 0.5f);
}
