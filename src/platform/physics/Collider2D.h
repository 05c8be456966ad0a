#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class PhysicsWorld;
class Rigidbody2D;
class b2Body;
class b2Fixture;
struct b2FixtureDef;

// The shape of an object for contacts, triggers, overlap queries and world taps. It belongs to
// the nearest Rigidbody2D on its object or above it; without one the object stands still as
// static scenery (its Transform may still be moved by game code, the shape follows at the next
// step). The shape exists only while its object is active in the hierarchy.
class Collider2D : public Component {
public:
  static constexpr int kLayerCount = 32;

  ~Collider2D() override;

  // The query layer, 0..31, matched against the layer masks of Physics2D queries.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and lets everything pass through.
  bool IsTrigger() const { return trigger_; }
  void SetIsTrigger(bool trigger);
  // The shape's centre in the object's local space.
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // Kilograms per square unit; with the area it gives the body its mass.
  float Density() const { return density_; }
  void SetDensity(float density);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  // Restitution: 0 stops dead, 1 bounces back as fast as it came.
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider is part of; null for static scenery and while the shape is absent.
  Rigidbody2D* AttachedRigidbody() const { return attachedBody_; }
  // Whether the shape, where the physics world last placed it, contains the world point.
  bool OverlapPoint(Vec2 world) const;

  // --- component callbacks ---
  void OnEnable() override;
  void OnDisable() override;

protected:
  Collider2D() = default;
  void OnAttached() override;
  // Makes the shape on `body`: `center` and `angle` (radians) place the collider in the body's
  // frame, `scale` is its object's world scale; `def` carries the material and the owner.
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) const = 0;
  // The geometry changed: the shape is made again.
  void RebuildShape();

private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  Rigidbody2D* attachedBody_ = nullptr;
  uint64_t serial_ = 0;  // creation order within the world
  int layer_ = 0;
  bool trigger_ = false;
  Vec2 offset_{};
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
};
