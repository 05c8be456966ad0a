#pragma once

#include <box2d/box2d.h>

#include <numbers>

#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Vec2.h"

// Conversions between the game's units and Box2D's, shared by the world and its bodies. Only
// the physics sources include it: it brings in Box2D.
class Box2DBridge {
public:
  static constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
  static constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

  static b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
  static Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
  static b2BodyType ToB2(Rigidbody2D::BodyType type) {
    switch (type) {
      case Rigidbody2D::BodyType::Dynamic:
        return b2_dynamicBody;
      case Rigidbody2D::BodyType::Kinematic:
        return b2_kinematicBody;
      case Rigidbody2D::BodyType::Static:
        return b2_staticBody;
    }
    return b2_dynamicBody;
  }
  // After a teleport: the body and whatever rests against it look at their contacts again
  // (Box2D leaves contacts between two sleeping bodies alone).
  static void WakeAround(b2Body& body) {
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
  }
};
