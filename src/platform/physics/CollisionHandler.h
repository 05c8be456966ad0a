#pragma once

class Collider2D;
struct Collision2D;

// Mixed into a Component to hear about the contacts of the colliders on the component's own
// object. The physics world calls these after its step (contacts ended by hiding or destroying an
// object during the frame: later in that frame), never from inside the solver, so a handler may
// freely create, move, hide or destroy objects.
class CollisionHandler {
public:
  virtual ~CollisionHandler() = default;

  // Two solid colliders started touching.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  // Two solid colliders stopped touching (moved apart, or one was hidden).
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  // A trigger and another collider started to overlap; `other` is the collider on the far side.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

protected:
  CollisionHandler() = default;
  CollisionHandler(const CollisionHandler&) = default;
  CollisionHandler& operator=(const CollisionHandler&) = default;
};
