/*
 * Checks that Rigidbody2D moves bodies as Box2D's formulas predict and that bodies, Transforms and
 * collider shapes stay in agreement. Each test builds a room in a PhysicsScene, changes a body or
 * its object, runs frames until a number of fixed steps has passed, and compares the result with a
 * value worked out by hand. Overlap queries show where the shapes really are, apart from what the
 * body reports. Several tests cover moments when the world may skip work, such as a stopped clock,
 * a room without shapes or bodies asleep, since a change made then must still take effect at the
 * next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"

namespace {
// Rigidbody2D gives angles and angular velocity in degrees, while impulse divided by inertia comes
// out in radians.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Must equal the world's fixed step, because the expected values below are all computed from it.
constexpr float kStep = 0.02f;

// The component is added first and its type set afterwards, so colliders already on the object go
// through the type change too. The returned reference lets callers chain further settings.
Rigidbody2D& AddBody(GameObject& o, Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic) {
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.SetType(type);
  return rb;
}

// Radius 1 gives easy numbers for mass and inertia, and a place away from the origin lets the
// tests notice a wheel that drifts or jumps to zero.
GameObject& MakeWheel(Room& room) {
  GameObject& wheel = room.CreateObject("Wheel");
  wheel.GetTransform().SetPosition({1.0f, 2.0f});
  wheel.AddComponent<CircleCollider2D>(1.0f);
  Rigidbody2D& rb = AddBody(wheel);
  rb.SetGravityScale(0.0f);  // a prize wheel only turns on its axle
  return wheel;
}
}  // namespace

// A prize wheel flicked with an impulse must slow by exactly Box2D's per-step damping, once per
// fixed step, and come below 3 degrees/s on the step the damping formula predicts.
TEST(RigidbodyWheel, SpinDecaysStepByStepAsTheDampingFormulaPredicts) {
  // The negative impulse checks that damping works the same in both directions; the stronger one
  // with more drag checks that the factor follows the drag.
  struct Case {
    float impulse;
    float angularDrag;
  };
  for (const Case k : {Case{20.0f, 0.5f}, Case{-20.0f, 0.5f}, Case{60.0f, 2.0f}}) {
    SCOPED_TRACE(testing::Message() << "impulse " << k.impulse << " drag " << k.angularDrag);
    PhysicsScene scene;
    scene.Load([](Room& room) { MakeWheel(room); });
    GameObject& wheel = scene.Object("Wheel");
    auto& rb = *wheel.GetComponent<Rigidbody2D>();
    rb.SetAngularDrag(k.angularDrag);

    // Circle of radius 1 and density 1: mass pi, inertia pi/2 about its centre.
    ASSERT_NEAR(rb.Mass(), std::numbers::pi_v<float>, 1e-5f);
    ASSERT_NEAR(rb.Inertia(), std::numbers::pi_v<float> / 2.0f, 1e-5f);
    // AddTorque acts as an impulse: the spin changes at the call, before any step. An impulse of
    // 20 over an inertia of pi/2 gives 12.73 rad/s, about 729.5 degrees/s.
    rb.AddTorque(k.impulse);
    float w = (1.0f / rb.Inertia()) * k.impulse;  // radians per second, as Box2D adds it
    EXPECT_FLOAT_EQ(rb.AngularVelocity(), w * kRadToDeg);

    std::vector<float> model;  // degrees per second after each step
    // The value is stored after the damping, so the last entry is the first one below 3 and the
    // one before it is still at 3 or more. For impulse 20 and drag 0.5 each step divides by 1.01,
    // which takes about 553 steps.
    while (std::abs(w * kRadToDeg) >= 3.0f) {
      // The same form as the damping in the simulation, in float: the comparison allows only a few
      // units of rounding, and errors add up over hundreds of steps.
      w *= 1.0f / (1.0f + kStep * k.angularDrag);
      model.push_back(w * kRadToDeg);
    }
    const size_t expectedSteps = model.size();

    std::vector<float> seen;
    int frames = 0;
    float previous = std::abs(rb.AngularVelocity());
    while (seen.size() < expectedSteps) {
      // A frame lasts 1/60 s and a step 0.02 s, so some frames take no step. Counting steps around
      // each frame tells which frames produced a new value.
      const int64_t before = scene.world.StepCount();
      scene.Frames(1);
      ++frames;
      const int64_t taken = scene.world.StepCount() - before;
      ASSERT_LE(taken, 1) << "a 60 fps frame holds at most one 0.02 s step";
      // Six frames last 0.1 s, which is five steps; checking at these points catches a clock that
      // drops or repeats steps over a long run.
      if (frames % 6 == 0) {
        ASSERT_EQ(scene.world.StepCount(), frames / 6 * 5) << "5 steps per 6 frames";
      }
      // Without a step the spin is unchanged, so recording it would shift every later entry
      // against the model and fail the strict slowing check.
      if (taken == 0) continue;
      const float now = rb.AngularVelocity();
      ASSERT_LT(std::abs(now), previous) << "the spin only ever slows";
      // The product is positive while spin and impulse share a sign, so one check serves both
      // directions.
      ASSERT_GT(now * k.impulse, 0.0f) << "and never turns back";
      previous = std::abs(now);
      seen.push_back(now);
    }
    for (size_t i = 0; i < expectedSteps; ++i) ASSERT_FLOAT_EQ(seen[i], model[i]) << "step " << i + 1;
    EXPECT_LT(std::abs(seen.back()), 3.0f);
    // Together with the line before, this pins the crossing to one step. The index needs at least
    // two steps, which each case far exceeds.
    EXPECT_GE(std::abs(seen[expectedSteps - 2]), 3.0f);
    // The axle holds: the wheel turned but did not drift, and its object shows the turn.
    EXPECT_EQ(rb.Position(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(wheel.GetTransform().Position(), (Vec2{1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(wheel.GetTransform().Rotation(), rb.Rotation());
    EXPECT_GT(std::abs(rb.Rotation()), 90.0f);
  }
}

TEST(RigidbodyTimeScale, ZeroTimeScaleFreezesEveryBody) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    MakeWheel(room);
    GameObject& box = room.CreateObject("Falling");
    box.GetTransform().SetPosition({5.0f, 10.0f});
    box.AddComponent<BoxCollider2D>();
    AddBody(box);
    GameObject& lift = room.CreateObject("Lift");
    lift.GetTransform().SetPosition({-10.0f, 0.0f});  // clear of the others
    lift.AddComponent<BoxCollider2D>();
    AddBody(lift, Rigidbody2D::BodyType::Kinematic);
  });
  auto& wheel = *scene.Object("Wheel").GetComponent<Rigidbody2D>();
  auto& falling = *scene.Object("Falling").GetComponent<Rigidbody2D>();
  auto& lift = *scene.Object("Lift").GetComponent<Rigidbody2D>();
  wheel.AddTorque(20.0f);
  // Twelve frames are 0.2 s, or ten steps, so the wheel is turning and the box falling when time
  // stops.
  scene.Frames(12);

  scene.ctx.GetTime().SetTimeScale(0.0f);
  // The target is given while time stands still, so it has to be kept through all the frozen
  // frames and used by the first step afterwards.
  lift.MovePosition({-10.0f, 4.0f});
  const int64_t steps = scene.world.StepCount();
  const float spin = wheel.AngularVelocity(), turn = wheel.Rotation();
  const Vec2 at = falling.Position(), fallSpeed = falling.Velocity();
  const Vec2 shown = scene.Object("Falling").GetTransform().Position();
  // Two seconds of frames. The checks that follow compare exactly, because with no step taken not
  // even a rounding error may appear.
  scene.Frames(120);
  EXPECT_EQ(scene.world.StepCount(), steps);
  EXPECT_EQ(wheel.AngularVelocity(), spin);
  EXPECT_EQ(wheel.Rotation(), turn);
  EXPECT_EQ(falling.Position(), at);
  EXPECT_EQ(falling.Velocity(), fallSpeed);
  EXPECT_EQ(scene.Object("Falling").GetTransform().Position(), shown);
  EXPECT_EQ(lift.Position(), (Vec2{-10.0f, 0.0f})) << "a kinematic target waits for a step";

  scene.ctx.GetTime().SetTimeScale(1.0f);
  // The first step after the freeze must act on everything at once: gravity on the box, damping on
  // the wheel, and the waiting target on the lift.
  scene.Steps(1);
  EXPECT_LT(falling.Position().y, at.y);
  EXPECT_LT(std::abs(wheel.AngularVelocity()), std::abs(spin));
  EXPECT_EQ(lift.Position(), (Vec2{-10.0f, 4.0f}));
}

// Free fall under the default gravity follows Box2D's integration exactly: v += g dt, then
// x += v dt, per 0.02 s step; and the object's Transform shows the body.
TEST(RigidbodyGravity, FallsInWorldUnitsAndTheTransformFollows) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    GameObject& box = room.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 100.0f});
    box.AddComponent<BoxCollider2D>();
    AddBody(box);
  });
  auto& rb = *scene.Object("Box").GetComponent<Rigidbody2D>();
  // Half a second, short enough that the box meets nothing and long enough for the two orders of
  // integration to differ clearly.
  scene.Steps(25);
  const float n = 25.0f;
  EXPECT_NEAR(rb.Velocity().y, -9.81f * kStep * n, 1e-4f);
  // Since the velocity is updated before the position, step k moves the box by g * dt * dt * k,
  // and the sum over n steps is n(n + 1)/2. For n = 25 that is 325 * 0.003924, about 1.275, so the
  // box ends near 98.725.
  EXPECT_NEAR(rb.Position().y, 100.0f - 9.81f * kStep * kStep * n * (n + 1.0f) / 2.0f, 1e-3f);
  EXPECT_EQ(scene.Object("Box").GetTransform().Position(), rb.Position());

  // With gravity off and the speed cleared nothing is left to move the box; clearing only one of
  // them would let it go on falling.
  rb.SetGravityScale(0.0f);
  rb.SetVelocity({0.0f, 0.0f});
  const Vec2 still = rb.Position();
  scene.Steps(10);
  EXPECT_EQ(rb.Position(), still);
}

// A kinematic body is carried to its target by the step itself, so the call only stores the target
// and the position changes when the step has run.
TEST(RigidbodyKinematic, MovePositionArrivesAfterOneStep) {
  // The targets lie from 0.5 to about 10.8 units away. Even the farthest must be reached in a
  // single step, so no limit on travel per step may show.
  for (const Vec2 target : {Vec2{0.5f, 0.0f}, Vec2{3.0f, 1.0f}, Vec2{-10.0f, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << "target " << target.x << "," << target.y);
    PhysicsScene scene;
    scene.Load([](Room& room) {
      GameObject& lift = room.CreateObject("Lift");
      lift.AddComponent<BoxCollider2D>();
      AddBody(lift, Rigidbody2D::BodyType::Kinematic);
    });
    GameObject& lift = scene.Object("Lift");
    auto& rb = *lift.GetComponent<Rigidbody2D>();
    rb.MovePosition(target);
    EXPECT_EQ(rb.Position(), (Vec2{0.0f, 0.0f})) << "it moves during the step, not at the call";
    scene.Steps(1);
    EXPECT_EQ(rb.Position(), target);
    EXPECT_EQ(lift.GetTransform().Position(), target);
    // The speed that carried the body must be gone once it arrives, or these further steps would
    // take it past the target.
    scene.Steps(5);
    EXPECT_EQ(rb.Position(), target) << "and stands there afterwards";
    EXPECT_EQ(rb.Velocity(), (Vec2{0.0f, 0.0f}));
  }
}

// A world without a single shape still moves its bodies as it would with shapes: a dynamic
// body's velocity, a kinematic body's own velocity and turn, a move target. (Such a world may
// skip the simulation when nothing in it moves; that must never show.)
TEST(RigidbodyWithoutShapes, BodiesMoveAsInAWorldWithShapes) {
  // All three bodies start at the origin; without shapes they cannot touch, so sharing a place
  // does not matter.
  PhysicsScene scene;
  scene.Load([](Room& room) {
    AddBody(room.CreateObject("Faller"));
    AddBody(room.CreateObject("Glider"), Rigidbody2D::BodyType::Kinematic);
    AddBody(room.CreateObject("Walker"), Rigidbody2D::BodyType::Kinematic);
  });
  auto& faller = *scene.Object("Faller").GetComponent<Rigidbody2D>();
  auto& glider = *scene.Object("Glider").GetComponent<Rigidbody2D>();
  auto& walker = *scene.Object("Walker").GetComponent<Rigidbody2D>();
  scene.Steps(5);
  EXPECT_EQ(faller.Position(), (Vec2{0.0f, 0.0f}));  // nothing moves: nothing may change

  // Box2D gives a body without shapes no mass, so gravity leaves it be; its velocity does not.
  faller.SetVelocity({0.0f, -3.0f});
  // Ten steps are 0.2 s, so a speed of -3 takes the body to y = -0.6.
  scene.Steps(10);
  EXPECT_NEAR(faller.Position().y, -3.0f * kStep * 10.0f, 1e-4f);
  EXPECT_EQ(scene.Object("Faller").GetTransform().Position(), faller.Position());

  glider.SetVelocity({2.0f, 0.0f});
  scene.Steps(10);
  EXPECT_NEAR(glider.Position().x, 2.0f * kStep * 10.0f, 1e-4f);
  // The slide is stopped before the turn begins, so that the next steps test angular velocity on
  // its own: 90 degrees/s for 0.2 s makes 18 degrees.
  glider.SetVelocity({0.0f, 0.0f});
  glider.SetAngularVelocity(90.0f);
  scene.Steps(10);
  EXPECT_NEAR(glider.Rotation(), 90.0f * kStep * 10.0f, 1e-3f);
  EXPECT_NEAR(scene.Object("Glider").GetTransform().Rotation(), glider.Rotation(), 1e-4f);

  // A new target for every step, as a walking character would get. Each must be met exactly, so an
  // error cannot pile up from one stride to the next.
  for (int i = 1; i <= 5; ++i) {
    walker.MovePosition({0.25f * static_cast<float>(i), 1.0f});
    scene.Steps(1);
    EXPECT_EQ(walker.Position(), (Vec2{0.25f * static_cast<float>(i), 1.0f}));
    EXPECT_EQ(scene.Object("Walker").GetTransform().Position(), walker.Position());
  }
}

namespace {
// Moves its kinematic body right at 5 units/s, one MovePosition per fixed step.
class Pusher : public Component {
public:
  void FixedUpdate() override {
    auto& rb = *GetGameObject().GetComponent<Rigidbody2D>();
    // The target starts from where the body is now, so each one lies a single stride ahead: 0.1 in
    // 0.02 s gives the 5 units/s.
    rb.MovePosition(rb.Position() + Vec2{0.1f, 0.0f});
  }
};
}  // namespace

// A kinematic body moved by MovePosition must carry velocity through the step, so the box it
// runs into is pushed along at its speed instead of being shoved out of an overlap.
TEST(RigidbodyKinematic, MovePositionPushesWhatItMeets) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    GameObject& pusher = room.CreateObject("Pusher");
    // Without friction the contact passes on only the push along x and does not drag the box
    // sideways or turn it.
    pusher.AddComponent<BoxCollider2D>().SetFriction(0.0f);
    AddBody(pusher, Rigidbody2D::BodyType::Kinematic);
    pusher.AddComponent<Pusher>();
    GameObject& box = room.CreateObject("Box");
    // Both boxes are one unit wide, so there is a gap of 0.5 to close before they touch, about
    // five strides.
    box.GetTransform().SetPosition({1.5f, 0.0f});
    box.AddComponent<BoxCollider2D>().SetFriction(0.0f);
    // Gravity would pull the box down out of the pusher's path before it arrives.
    AddBody(box).SetGravityScale(0.0f);
  });
  auto& pusher = *scene.Object("Pusher").GetComponent<Rigidbody2D>();
  auto& box = *scene.Object("Box").GetComponent<Rigidbody2D>();
  scene.Steps(40);
  // The tolerance allows for one stride more or less, but not for a pusher held back by the box.
  EXPECT_NEAR(pusher.Position().x, 40 * 0.1f, 0.15f);
  // A box merely shoved out of an overlap would gain little speed; being carried at close to 5
  // shows that the pusher met it with a real velocity.
  EXPECT_GT(box.Velocity().x, 4.0f);
  EXPECT_GE(box.Position().x - pusher.Position().x, 0.95f) << "the boxes must not sink into each other";
}

// For a dynamic body MovePosition is a placement, not a journey through the next step as for a
// kinematic one, so body and Transform agree right after the call.
TEST(RigidbodyDynamic, MovePositionAndSetPositionPlaceTheBodyAtOnce) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    GameObject& box = room.CreateObject("Box");
    box.AddComponent<BoxCollider2D>();
    AddBody(box);
  });
  GameObject& box = scene.Object("Box");
  auto& rb = *box.GetComponent<Rigidbody2D>();
  rb.MovePosition({2.0f, 3.0f});
  EXPECT_EQ(rb.Position(), (Vec2{2.0f, 3.0f}));
  EXPECT_EQ(box.GetTransform().Position(), (Vec2{2.0f, 3.0f}));
  rb.SetPosition({-1.0f, 7.0f});
  rb.SetRotation(45.0f);
  EXPECT_EQ(box.GetTransform().Position(), (Vec2{-1.0f, 7.0f}));
  EXPECT_FLOAT_EQ(rb.Rotation(), 45.0f);
  // Asked before any step has run, so the shape must already be found at the new place.
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {-1.0f, 7.0f}, 0.1f).size(), 1u) << "the shape went too";
  scene.Steps(1);
  // An unchanged x shows that the jump from one place to the other left no velocity behind; only
  // gravity moves the box, by about 0.004 in one step.
  EXPECT_NEAR(rb.Position().x, -1.0f, 1e-6f);
  EXPECT_LT(rb.Position().y, 7.0f);
}

// Game code that moves an object's Transform (or its parent's) moves the body at the next step.
TEST(RigidbodyTransform, MovedTransformCarriesTheBodyAtTheNextStep) {
  for (const bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "under a moved parent" : "moved itself");
    // No gravity, so any movement seen here comes from the Transform and the exact comparisons can
    // hold.
    PhysicsScene scene({0.0f, 0.0f});
    scene.Load([underParent](Room& room) {
      GameObject& holder = room.CreateObject("Holder");
      GameObject& box = room.CreateObject("Box", underParent ? &holder : nullptr);
      box.AddComponent<BoxCollider2D>();
      AddBody(box);
    });
    GameObject& box = scene.Object(underParent ? "Holder/Box" : "Box");
    auto& rb = *box.GetComponent<Rigidbody2D>();
    // One step first, so that the body and its Transform have already been matched once and the
    // later change has to be noticed as new.
    scene.Steps(1);
    if (underParent) {
      scene.Object("Holder").GetTransform().SetPosition({4.0f, -2.0f});
    } else {
      box.GetTransform().SetPosition({4.0f, -2.0f});
      box.GetTransform().SetRotation(30.0f);
    }
    // The body reads the Transform at the step, not when it is set, so until then it still reports
    // the old place.
    EXPECT_EQ(rb.Position(), (Vec2{0.0f, 0.0f}));
    scene.Steps(1);
    EXPECT_EQ(rb.Position(), (Vec2{4.0f, -2.0f}));
    // Only the box that moved itself was also turned; the holder was shifted without a turn.
    EXPECT_FLOAT_EQ(rb.Rotation(), underParent ? 0.0f : 30.0f);
    EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {4.0f, -2.0f}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {0.0f, 0.0f}, 0.1f).empty());
    // After a step the body writes its place back to the Transform. Further steps would show a
    // write-back that drifts or restores the old place.
    scene.Steps(3);
    EXPECT_EQ(box.GetTransform().Position(), (Vec2{4.0f, -2.0f})) << "a resting body stays put";
  }
}

// Hiding an object takes its body out of the simulation and its shape out of the queries without
// losing either; showing it again reads the place from the Transform.
TEST(RigidbodyActivity, HiddenBodyStandsStillAndComesBackWhereItsObjectIs) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    GameObject& box = room.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 50.0f});
    box.AddComponent<BoxCollider2D>();
    AddBody(box);
  });
  GameObject& box = scene.Object("Box");
  auto& rb = *box.GetComponent<Rigidbody2D>();
  scene.Steps(5);
  box.SetActive(false);
  const Vec2 at = rb.Position();
  scene.Steps(20);
  EXPECT_EQ(rb.Position(), at);
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, at, 1.0f).empty());

  // Moved while hidden, when no step carries the change over to the body, so SetActive has to do
  // it.
  box.GetTransform().SetPosition({8.0f, 20.0f});
  box.SetActive(true);
  // Checked without a step in between: unlike a Transform moved on a visible object, this one
  // takes effect at once.
  EXPECT_EQ(rb.Position(), (Vec2{8.0f, 20.0f}));
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {8.0f, 20.0f}, 0.1f).size(), 1u);
  scene.Steps(1);
  EXPECT_LT(rb.Position().y, 20.0f) << "and falls on from there, keeping its speed";
}

// The body is the shape of every collider on its object and below, whatever order the
// components came in and whether they were added while the room was being built or later.
TEST(RigidbodyShape, CollidersJoinTheBodyInAnyOrder) {
  // The two flags give four combinations, because a collider may find its body already there or be
  // found by it later, and either may happen before or after the room is running.
  struct Case {
    const char* name;
    bool colliderFirst;
    bool duringBuild;
  };
  for (const Case k : {Case{"body first, in build", false, true}, Case{"collider first, in build", true, true},
                       Case{"body first, later", false, false}, Case{"collider first, later", true, false}}) {
    SCOPED_TRACE(k.name);
    PhysicsScene scene;
    // One builder for all four cases, so the rooms differ only in the order and the moment of
    // creation.
    auto make = [k](Room& room) {
      GameObject& box = room.CreateObject("Box");
      box.GetTransform().SetPosition({0.0f, 10.0f});
      // Wing has no body of its own, so its circle has to join the body of its parent, at the
      // offset (2, 0).
      GameObject& wing = room.CreateObject("Wing", &box);
      wing.GetTransform().SetLocalPosition({2.0f, 0.0f});
      if (k.colliderFirst) {
        box.AddComponent<BoxCollider2D>(Vec2{1.0f, 2.0f});
        wing.AddComponent<CircleCollider2D>(0.5f);
        AddBody(box);
      } else {
        AddBody(box);
        box.AddComponent<BoxCollider2D>(Vec2{1.0f, 2.0f});
        wing.AddComponent<CircleCollider2D>(0.5f);
      }
    };
    if (k.duringBuild) {
      scene.Load(make);
    } else {
      // An empty room is loaded and made current first, so the components are then added to a room
      // that is already live.
      Room& room = scene.Load([](Room&) {});
      make(room);
    }
    GameObject& box = scene.Object("Box");
    auto& rb = *box.GetComponent<Rigidbody2D>();
    EXPECT_EQ(box.GetComponent<BoxCollider2D>()->AttachedRigidbody(), &rb);
    EXPECT_EQ(scene.Object("Box/Wing").GetComponent<CircleCollider2D>()->AttachedRigidbody(), &rb);
    // With density 1 the mass is the total area: 1 * 2 for the box and pi * 0.5 * 0.5 for the
    // circle, about 2.785. A shape missing or attached twice would show here.
    EXPECT_NEAR(rb.Mass(), 2.0f + std::numbers::pi_v<float> * 0.25f, 1e-4f);
    scene.Steps(50);
    // One second of falling covers about 5 units, from 10 to about 5, so the bound of 6 leaves
    // some room.
    EXPECT_LT(rb.Position().y, 6.0f);
    // The wing rides along below its parent's body.
    const Vec2 wing = rb.Position() + Vec2{2.0f, 0.0f};
    // The mass is lopsided, but gravity alone does not turn a body in free fall, so the wing keeps
    // its offset of (2, 0) without any rotation.
    EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, wing, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {2.0f, 10.0f}, 0.1f).empty()) << "no shape stayed behind";
  }
}

// The shape on the child and the child's Transform follow the parent's body by separate ways, so
// both are checked after the turn.
TEST(RigidbodyShape, ChildColliderTurnsWithItsParentBody) {
  PhysicsScene scene({0.0f, 0.0f});
  scene.Load([](Room& room) {
    GameObject& arm = room.CreateObject("Arm");
    AddBody(arm);
    // Balanced, so that it turns about its own origin.
    GameObject& tip = room.CreateObject("Tip", &arm);
    tip.GetTransform().SetLocalPosition({2.0f, 0.0f});
    tip.AddComponent<CircleCollider2D>(0.25f);
    GameObject& counterweight = room.CreateObject("Counterweight", &arm);
    counterweight.GetTransform().SetLocalPosition({-2.0f, 0.0f});
    counterweight.AddComponent<CircleCollider2D>(0.25f);
  });
  auto& rb = *scene.Object("Arm").GetComponent<Rigidbody2D>();
  // Any drag would slow the turn, and the arm would not reach a full 90 degrees in the second it
  // is given.
  rb.SetAngularDrag(0.0f);
  rb.SetAngularVelocity(90.0f);
  scene.Steps(50);  // one second
  EXPECT_NEAR(rb.Rotation(), 90.0f, 0.01f);
  // A quarter turn counterclockwise takes the tip from (2, 0) to (0, 2).
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {0.0f, 2.0f}, 0.05f).size(), 1u);
  // The counterweight has gone to (0, -2), so nothing but a tip left behind could be found here.
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {2.0f, 0.0f}, 0.05f).empty());
  const Vec2 tip = scene.Object("Arm/Tip").GetTransform().Position();
  EXPECT_NEAR(tip.x, 0.0f, 1e-3f);
  EXPECT_NEAR(tip.y, 2.0f, 1e-3f);
}

// A world whose bodies have all fallen asleep leaves Box2D alone; whatever game code then
// changes must still reach the next step, exactly as it would in a world that always steps.
TEST(RigidbodyAsleep, EveryChangeReachesAWorldAtRest) {
  // Each case makes one change to a sleeping world, runs just the given number of steps and checks
  // the result; the box's resting place is passed on so that a check can measure from it.
  struct Case {
    const char* change;
    std::function<void(PhysicsScene&)> make;
    int steps;
    std::function<void(PhysicsScene&, Vec2 restingBox)> check;
  };
  // The return type is spelled out because a plain lambda would return the body by value. The body
  // is looked up on each call, as every case has a scene of its own.
  auto box = [](PhysicsScene& s) -> Rigidbody2D& { return *s.Object("Box").GetComponent<Rigidbody2D>(); };
  auto lift = [](PhysicsScene& s) -> Rigidbody2D& { return *s.Object("Lift").GetComponent<Rigidbody2D>(); };
  const std::vector<Case> cases = {
      {"a move target", [&](PhysicsScene& s) { lift(s).MovePosition({2.0f, 3.0f}); }, 1,
       [&](PhysicsScene& s, Vec2) { EXPECT_EQ(lift(s).Position(), (Vec2{2.0f, 3.0f})); }},
      {"a move target where it stands", [&](PhysicsScene& s) { lift(s).MovePosition({8.0f, 0.0f}); }, 1,
       [&](PhysicsScene& s, Vec2) { EXPECT_EQ(lift(s).Position(), (Vec2{8.0f, 0.0f})); }},
      {"a kinematic velocity", [&](PhysicsScene& s) { lift(s).SetVelocity({1.0f, 0.0f}); }, 10,
       [&](PhysicsScene& s, Vec2) { EXPECT_NEAR(lift(s).Position().x, 8.0f + 10 * kStep, 1e-4f); }},
      {"a kinematic turn", [&](PhysicsScene& s) { lift(s).SetAngularVelocity(90.0f); }, 10,
       [&](PhysicsScene& s, Vec2) { EXPECT_NEAR(lift(s).Rotation(), 90.0f * 10 * kStep, 1e-3f); }},
      {"a push", [&](PhysicsScene& s) { box(s).SetVelocity({0.0f, 3.0f}); }, 5,
       [&](PhysicsScene& s, Vec2 rest) { EXPECT_GT(box(s).Position().y, rest.y + 0.1f); }},
      {"a torque", [&](PhysicsScene& s) { box(s).AddTorque(5.0f); }, 3,
       [&](PhysicsScene& s, Vec2) { EXPECT_NE(box(s).Rotation(), 0.0f); }},
      {"gravity turned round", [&](PhysicsScene& s) { box(s).SetGravityScale(-1.0f); }, 10,
       [&](PhysicsScene& s, Vec2 rest) { EXPECT_GT(box(s).Position().y, rest.y + 0.01f); }},
      {"the object moved", [&](PhysicsScene& s) { s.Object("Box").GetTransform().SetPosition({0.0f, 5.0f}); }, 1,
       [&](PhysicsScene& s, Vec2) { EXPECT_LT(box(s).Position().y, 5.0f); }},
      {"a box dropped on it",
       [](PhysicsScene& s) {
         // The new box starts two units above the top of the sleeping one. It must be simulated as
         // it falls and then wake and rest on a body that was asleep.
         GameObject& other = s.engine.CurrentRoom()->CreateObject("Other");
         other.GetTransform().SetPosition({0.0f, 4.0f});
         other.AddComponent<BoxCollider2D>();
         AddBody(other);
       },
       120,
       [&](PhysicsScene& s, Vec2 rest) {
         // Two unit boxes stacked have centres one unit apart. 120 steps are 2.4 s, while the fall
         // takes about 0.64 s, which leaves time to settle.
         EXPECT_NEAR(s.Object("Other").GetComponent<Rigidbody2D>()->Position().y, rest.y + 1.0f, 0.05f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    PhysicsScene scene;
    scene.Load([](Room& room) {
      // A collider without a Rigidbody2D stays fixed. Its top is at y = 0.5, so the box above
      // falls 0.2 and rests with its centre near y = 1.
      room.CreateObject("Ground").AddComponent<BoxCollider2D>(Vec2{10.0f, 1.0f});
      GameObject& b = room.CreateObject("Box");
      b.GetTransform().SetPosition({0.0f, 1.2f});
      b.AddComponent<BoxCollider2D>();
      AddBody(b);
      GameObject& l = room.CreateObject("Lift");
      // The ground ends at x = 5 and the lift begins at 7.5, so moving the lift in one case cannot
      // disturb the box's rest.
      l.GetTransform().SetPosition({8.0f, 0.0f});
      l.AddComponent<BoxCollider2D>();
      AddBody(l, Rigidbody2D::BodyType::Kinematic);
    });
    scene.Steps(200);  // the box lands and settles, and everything falls asleep
    const Vec2 rest = box(scene).Position();
    const int64_t before = scene.world.StepCount();
    // Steps runs frames until StepCount has advanced, so steps skipped at rest have to be counted
    // as well, or this call would never return.
    scene.Steps(50);
    ASSERT_EQ(box(scene).Position(), rest) << "a world at rest stays exactly where it is";
    ASSERT_EQ(scene.world.StepCount(), before + 50) << "and its steps still count";
    c.make(scene);
    // The counts differ because some changes show after one step while others need time to build
    // up: a speed of 1 moves the lift 0.2 in ten steps, and gravity turned round lifts the box by
    // about 0.2.
    scene.Steps(c.steps);
    c.check(scene, rest);
  }
}
