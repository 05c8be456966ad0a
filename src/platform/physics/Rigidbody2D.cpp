/*
 * Keeps a component's physics settings in its own fields and passes them on to a Box2D body while
 * one exists. Setters store the value first, so a call made before there is a body is not lost,
 * while getters for pose and velocity prefer the live body and fall back to the Transform or the
 * stored value. Enabling, disabling and destruction go through the world, which is looked up as a
 * service and may be null. Changes are reported to the world so that it doesn't skip its next
 * step.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "platform/physics/Box2DBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr float kDegToRad = Box2DBridge::kDegToRad;
constexpr float kRadToDeg = Box2DBridge::kRadToDeg;
void WakeAround(b2Body& body) { Box2DBridge::WakeAround(body); }
b2BodyType ToB2(Rigidbody2D::BodyType type) { return Box2DBridge::ToB2(type); }
b2Vec2 ToB2Vec(Vec2 v) { return Box2DBridge::ToB2(v); }
}  // namespace

// Every change to the body goes past here, so the world knows its next step has work.
void Rigidbody2D::Touched() const {
  if (world_) world_->Touch();
}

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnAttached() {
  world_ = Context().Service<PhysicsWorld>();
  if (world_) world_->AddBody(*this);
}

void Rigidbody2D::OnEnable() {
  if (!world_) OnAttached();  // the world may have been registered after this was made
  if (world_) world_->EnableBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->DisableBody(*this);
}

void Rigidbody2D::SetType(BodyType type) {
  type_ = type;
  // Only a kinematic body glides to a target; one left over from before the switch must not steer
  // the body later.
  if (type != BodyType::Kinematic) hasMoveTarget_ = false;
  Touched();
  if (body_) {
    body_->SetType(ToB2(type));
    if (world_) world_->MarkBody(*body_);
  }
  // Box2D works the mass out afresh when a body's type changes, so the hand-given values have to
  // go on after SetType.
  ApplyMassOverride();
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return GetGameObject().GetTransform().Position();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 world) {
  Transform& t = GetGameObject().GetTransform();
  t.SetPosition(world);
  if (!body_) return;
  Touched();
  body_->SetTransform(b2Vec2(world.x, world.y), body_->GetAngle());
  WakeAround(*body_);
  if (world_) world_->MarkBody(*body_);
  // Read back from the Transform rather than copied from `world`, so the next step compares like
  // with like and doesn't take this move for one made by game code.
  syncedPosition_ = t.Position();
}

float Rigidbody2D::Rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : GetGameObject().GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = GetGameObject().GetTransform();
  t.SetRotation(degrees);
  if (!body_) return;
  Touched();
  body_->SetTransform(body_->GetPosition(), degrees * kDegToRad);
  WakeAround(*body_);
  if (world_) world_->MarkBody(*body_);
  syncedRotation_ = t.Rotation();
}

void Rigidbody2D::MovePosition(Vec2 world) {
  // Only the target is stored here, so a second call before the step replaces the first. Without
  // an enabled body the object is moved at once instead.
  if (type_ == BodyType::Kinematic && body_ && body_->IsEnabled()) {
    hasMoveTarget_ = true;
    moveTarget_ = world;
    return;
  }
  SetPosition(world);
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
  velocity_ = unitsPerSecond;
  Touched();
  if (body_) body_->SetLinearVelocity(b2Vec2(unitsPerSecond.x, unitsPerSecond.y));
}

float Rigidbody2D::AngularVelocity() const {
  // Body and field both hold radians per second, so one conversion serves either.
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond * kDegToRad;
  Touched();
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::AddTorque(float impulse) {
  Touched();
  // Unlike the setters, this keeps nothing: without a body the impulse is dropped. `true` wakes a
  // sleeping body, which would otherwise ignore it.
  if (body_) body_->ApplyAngularImpulse(impulse, true);
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  Touched();
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  Touched();
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  Touched();
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D doesn't wake a body for a new gravity scale, so one at rest would go on hanging where
    // it sleeps.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  Touched();
  if (body_) body_->SetFixedRotation(freeze);
}

float Rigidbody2D::Mass() const { return body_ ? body_->GetMass() : 0.0f; }

float Rigidbody2D::Inertia() const {
  if (!body_) return 0.0f;
  // Box2D reports it about the body's origin; AddTorque turns the body about its centre of mass.
  const b2Vec2 c = body_->GetLocalCenter();
  // Parallel axis theorem: with mass 2, centre (3, 0) and 20 about the origin, 20 - 2 * 9 leaves 2
  // about the centre.
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetMassOverride(float mass, Vec2 centerOfMass, float inertia) {
  massOverride_ = true;
  massGiven_ = mass;
  centerGiven_ = centerOfMass;
  inertiaGiven_ = inertia;
  ApplyMassOverride();
}

void Rigidbody2D::ApplyMassOverride() {
  if (!massOverride_ || !body_ || body_->GetType() != b2_dynamicBody) return;
  Touched();
  b2MassData data;
  body_->GetMassData(&data);
  if (massGiven_ > 0.0f) data.mass = massGiven_;
  const b2Vec2 c = ToB2Vec(centerGiven_);
  // Box2D wants the inertia about the body's origin.
  const float aboutCentre = inertiaGiven_ > 0.0f ? inertiaGiven_ : data.I - data.mass * b2Dot(data.center, data.center);
  data.center = c;
  // The same theorem the other way: a given inertia of 5 with mass 2 and centre (3, 0) becomes 5 +
  // 2 * 9 = 23 about the origin.
  data.I = aboutCentre + data.mass * b2Dot(c, c);
  body_->SetMassData(&data);
}
