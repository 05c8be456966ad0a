#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// A wheel whose only shapes are pegs off its hub, all on one side: left to Box2D it would turn
// about the pegs' middle and wobble on its axle.
GameObject& LopsidedWheel(Room& room, bool overrideFirst) {
  GameObject& wheel = room.CreateObject("Wheel");
  wheel.GetTransform().SetPosition({5.0f, 0.0f});
  Rigidbody2D& rb = wheel.AddComponent<Rigidbody2D>();
  rb.SetGravityScale(0.0f);
  if (overrideFirst) rb.SetMassOverride(1000.0f, {}, 400000.0f);
  for (int i = 0; i < 2; ++i) {
    GameObject& peg = room.CreateObject("Peg" + std::to_string(i), &wheel);
    peg.GetTransform().SetLocalPosition({3.0f, i == 0 ? 1.0f : -1.0f});
    peg.AddComponent<CircleCollider2D>(0.5f);
  }
  if (!overrideFirst) rb.SetMassOverride(1000.0f, {}, 400000.0f);
  return wheel;
}
}  // namespace

// The hand-given mass holds whether it comes before or after the shapes, and after a shape is
// added or goes: an impulse turns the wheel by exactly impulse / inertia, about its hub.
TEST(RigidbodyMassOverride, GivenInertiaAndCentreHoldAcrossShapeChanges) {
  for (const bool overrideFirst : {true, false}) {
    SCOPED_TRACE(overrideFirst ? "given before the shapes" : "given after the shapes");
    PhysicsScene scene;
    scene.Load([overrideFirst](Room& room) { LopsidedWheel(room, overrideFirst); });
    GameObject& wheel = scene.Object("Wheel");
    Rigidbody2D& rb = *wheel.GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb.Mass(), 1000.0f);
    EXPECT_FLOAT_EQ(rb.Inertia(), 400000.0f);

    // Another peg joins, one leaves: Box2D works the mass out again each time.
    GameObject& extra = scene.engine.CurrentRoom()->CreateObject("Extra", &wheel);
    extra.GetTransform().SetLocalPosition({-2.0f, 0.0f});
    extra.AddComponent<CircleCollider2D>(0.5f);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(rb.Inertia(), 400000.0f);
    scene.Object("Wheel/Peg0").SetActive(false);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(rb.Inertia(), 400000.0f);
    EXPECT_FLOAT_EQ(rb.Mass(), 1000.0f);

    rb.SetAngularDrag(0.0f);
    rb.AddTorque(13000000.0f);
    EXPECT_NEAR(rb.AngularVelocity(), 13000000.0f / 400000.0f * kRadToDeg, 1e-3f);
    scene.Steps(10);
    // Turning about its hub, the wheel's origin stays where it was.
    EXPECT_NEAR(rb.Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(rb.Rotation()), 90.0f);
  }
}

// Without an override the colliders decide, as before.
TEST(RigidbodyMassOverride, WithoutOneTheShapesDecide) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    GameObject& disc = room.CreateObject("Disc");
    disc.AddComponent<CircleCollider2D>(1.0f);
    disc.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
  });
  Rigidbody2D& rb = *scene.Object("Disc").GetComponent<Rigidbody2D>();
  EXPECT_FALSE(rb.HasMassOverride());
  EXPECT_NEAR(rb.Inertia(), std::numbers::pi_v<float> / 2.0f, 1e-5f);
}
