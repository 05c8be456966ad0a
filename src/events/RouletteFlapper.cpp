#include "events/RouletteFlapper.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

void RouletteFlapper::Awake() { pivot_ = GetGameObject().GetTransform().LocalPosition(); }

void RouletteFlapper::FixedUpdate() {
  if (!body) return;
  Transform& t = GetGameObject().GetTransform();
  // The pegs push the flapper sideways as well as round: it stays on its pivot.
  if (t.LocalPosition() != pivot_) t.SetLocalPosition(pivot_);
  if (body->Velocity() != Vec2{}) body->SetVelocity({});
  float bend = t.LocalRotation();
  // The body's angle keeps counting whole turns; the bend is the nearest way back.
  bend = std::remainder(bend, 360.0f);
  if (bend != t.LocalRotation()) t.SetLocalRotation(bend);
  if (std::fabs(bend) > limitDegrees) {
    // Against its stop: it goes no further and loses what pushed it there.
    const float stop = std::copysign(limitDegrees, bend);
    t.SetLocalRotation(stop);
    if (body->AngularVelocity() * bend > 0.0f) body->SetAngularVelocity(0.0f);
    bend = stop;
  }
  if (bend == 0.0f && body->AngularVelocity() == 0.0f) return;  // hanging straight: let it sleep
  if (std::fabs(bend) < 0.01f && std::fabs(body->AngularVelocity()) < 0.5f) {
    t.SetLocalRotation(0.0f);
    body->SetAngularVelocity(0.0f);
    return;
  }
  const float dt = GetTime().FixedDeltaTime();
  body->AddTorque(-stiffness * bend * 3.14159265358979f / 180.0f * dt);
}
