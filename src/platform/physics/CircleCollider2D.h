#pragma once

#include "platform/physics/Collider2D.h"

// A disc centred on the collider's offset; a non-uniform object scale uses the larger factor.
class CircleCollider2D : public Collider2D {
public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  // In the object's local units.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

protected:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) const override;

private:
  float radius_ = 0.5f;
};
