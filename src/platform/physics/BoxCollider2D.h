#pragma once

#include "platform/physics/Collider2D.h"

// A rectangle centred on the collider's offset, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}

  // Full width and height in the object's local units.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

protected:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) const override;

private:
  Vec2 size_{1.0f, 1.0f};
};
