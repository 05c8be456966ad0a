#include "platform/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  RebuildShape();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) const {
  // Box2D cannot hold a flat polygon; a zero-sized box becomes the thinnest one it accepts.
  const float hx = std::max(std::abs(size_.x * scale.x) * 0.5f, b2_linearSlop);
  const float hy = std::max(std::abs(size_.y * scale.y) * 0.5f, b2_linearSlop);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
  def.shape = &shape;
  return body.CreateFixture(&def);
}
