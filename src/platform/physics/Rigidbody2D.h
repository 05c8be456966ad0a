#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class PhysicsWorld;
class b2Body;

// Hands its object to the physics world: the body is made from the object's Transform when the
// component is first enabled, sleeps while the object is hidden and goes with the component.
// After every physics step the body's pose is written back to the Transform; when game code
// moves the Transform instead, the body jumps there at the next step. Colliders on this object
// and on the objects below it form the body's shape.
//
// Units are world units (metres) and seconds; angles are degrees, counter-clockwise.
class Rigidbody2D : public Component {
public:
  enum class BodyType { Dynamic, Kinematic, Static };

  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  BodyType Type() const { return type_; }
  void SetType(BodyType type);

  // The body's world position (the Transform's until the body exists).
  Vec2 Position() const;
  // Puts the body and its object at `world` now.
  void SetPosition(Vec2 world);
  // The body's world rotation in degrees.
  float Rotation() const;
  void SetRotation(float degrees);
  // Kinematic: glides to `world` during the next physics step with the velocity that takes it
  // there, so it pushes what it meets, and stands there afterwards. Otherwise: SetPosition.
  void MovePosition(Vec2 world);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 unitsPerSecond);
  // Degrees per second, counter-clockwise positive.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // An angular impulse: the angular velocity changes at once by impulse / Inertia() radians per
  // second. The solver caps a turn at 90 degrees per step (4500 degrees/s at 0.02 s steps).
  void AddTorque(float impulse);

  // Linear damping, 1/s: the velocity is multiplied by 1 / (1 + dt * drag) every step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  // Angular damping, 1/s, applied like Drag to the spin.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // Kilograms, from the density and area of the colliders (a dynamic body without any weighs 1);
  // 0 until the body exists and for kinematic and static bodies.
  float Mass() const;
  // Rotational inertia about the centre of mass, kg m^2; 0 while the body cannot turn.
  float Inertia() const;
  // Mass, centre of mass (in the object's local space) and inertia given by hand instead of
  // worked out from the colliders, as a wheel needs that must turn about its hub however its
  // pegs and markers are laid out. They hold for dynamic bodies, across collider changes.
  // A mass or inertia of 0 or less keeps the worked-out value.
  void SetMassOverride(float mass, Vec2 centerOfMass, float inertia);
  bool HasMassOverride() const { return massOverride_; }

  // --- component callbacks ---
  void OnEnable() override;
  void OnDisable() override;

protected:
  void OnAttached() override;

private:
  friend class PhysicsWorld;

  // Puts the hand-given mass on the body, when there is one; Box2D works the mass out again
  // after every change of shape.
  void ApplyMassOverride();
  // Tells the world that the body changed.
  void Touched() const;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  BodyType type_ = BodyType::Dynamic;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  bool freezeRotation_ = false;
  bool massOverride_ = false;
  float massGiven_ = 0.0f;
  Vec2 centerGiven_{};
  float inertiaGiven_ = 0.0f;  // about the centre of mass
  // Velocities asked for before the body exists, handed to it when it is made.
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;  // radians per second
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_{};
  // The Transform's world pose right after the world last wrote or read it; a difference at the
  // next step means game code moved the object.
  Vec2 syncedPosition_{};
  float syncedRotation_ = 0.0f;
  // The body's pose going into the current step.
  Vec2 stepPosition_{};
  float stepAngle_ = 0.0f;
};
