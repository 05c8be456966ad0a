#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/FrameHook.h"
#include "platform/runtime/Vec2.h"

class Collider2D;
class Engine;
class Rigidbody2D;
class b2Body;

// The application's single 2D physics simulation. The application makes it after the engine,
// adds it as a frame hook and registers it as the PhysicsWorld service before the first room
// loads; it must go before the engine does (it unhooks and unregisters itself).
//
// Each fixed step it hands kinematic targets and moved Transforms to the bodies, steps the
// simulation, writes the bodies' poses back to their Transforms and then tells the objects'
// CollisionHandlers what touched. It also turns taps on world colliders into OnPointerClick.
class PhysicsWorld : public FrameHook {
public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Engine& engine, Vec2 gravity = {0.0f, -9.81f});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  // Physics steps taken since the world was made.
  int64_t StepCount() const { return stepCount_; }

  // Fills `out` (cleared first) with the colliders on layers in `layerMask` whose shape overlaps
  // the circle, in creation order. Shapes are where the last step (or their creation) put them.
  void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) const;
  // The top-most collider containing the world point: the one made last; null when none does.
  Collider2D* ColliderAt(Vec2 world) const;
  // A number that stays the same for as long as an overlap query on layers in `layerMask` would
  // find the same: no shape on those layers was made, removed, hidden, shown or moved since.
  // Numbers only grow, across worlds too, so a caller may keep one with its last answer and ask
  // again only when the number differs.
  uint64_t LayersVersion(uint32_t layerMask) const;

  // --- frame hook ---
  bool OnPointer(const PointerEvent& e) override;
  void OnPhysicsStep(double dt) override;
  // Contacts ended outside a step (an object hidden or destroyed during the frame) are told
  // here, before the frame removes destroyed objects.
  void OnAnimate(double dt) override;
  void OnRoomUnloading(Room& room) override;

private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Impl;

  // --- used by the components ---
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  // Makes the body (or wakes the one made before) at its object's Transform.
  void EnableBody(Rigidbody2D& rb);
  void DisableBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  // Gives the collider its shape on the right body, replacing any shape it had.
  void AttachCollider(Collider2D& c);
  void DetachCollider(Collider2D& c);
  // Tells the handlers about the contacts noted so far.
  void DeliverContacts();
  // Whether a body moves in a step: a dynamic one awake, a kinematic one with a velocity of its
  // own (not one only heading for its move target).
  bool AnyBodyMoving() const;
  // Whether any body that moves at all is awake, leaving out shapeless walkers led by their
  // move targets.
  bool AnyBodyAwake() const;
  // Something in the world may have changed (a body, a shape, a velocity, a move): the next
  // step is taken even when every body sleeps.
  void Touch() { touched_ = true; }
  // What an overlap query on these layers finds may have changed.
  void MarkLayers(uint32_t layerMask);
  // The same for every layer `body` has shapes on: it moved, or its shapes came or went.
  void MarkBody(b2Body& body);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int64_t stepCount_ = 0;
  uint64_t nextSerial_ = 1;
  // Nothing was changed since the last step Box2D took, which was `lastStep_` seconds long.
  bool touched_ = true;
  float lastStep_ = 0.0f;
  // When each layer's shapes last changed, from a count shared by every world.
  uint64_t layerStamps_[32] = {};
};
