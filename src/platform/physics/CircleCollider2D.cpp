/*
 * Builds the Box2D disc of a circle collider and has it rebuilt when the radius changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  RebuildShape();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 center, float /*angle*/,
                                           Vec2 scale) const {
  b2CircleShape shape;
  shape.m_p.Set(center.x, center.y);
  // Radius 0.5 under scale (2, -3) gives 1.5; a zero radius or scale is raised to b2_linearSlop.
  shape.m_radius = std::max(std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y)), b2_linearSlop);
  def.shape = &shape;
  return body.CreateFixture(&def);
}
