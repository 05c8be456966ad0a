#pragma once

#include "platform/runtime/Vec2.h"

class Collider2D;
class GameObject;

// What a CollisionHandler learns about a contact between two solid colliders. The pointers stay
// valid for the callback only; a handler keeps the object, not the event.
struct Collision2D {
  Collider2D* collider = nullptr;     // the collider of the object receiving the callback
  Collider2D* other = nullptr;        // the collider it touched
  GameObject* otherObject = nullptr;  // the object of `other`
  // Velocity of this side's body minus the other's when the contact began (or ended): how hard
  // the two ran into each other. A box falling onto the ground sees it pointing down.
  Vec2 relativeVelocity{};
};
