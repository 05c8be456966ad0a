/*
 * Checks which collision and trigger callbacks objects hear, when they hear them and what they are
 * told. Tests load a PhysicsScene with a Ground and usually a falling Box, both carrying a
 * ContactLog, advance it by steps or frames, then read the logs' counters. Later tests hide,
 * destroy or move objects around a contact, from handlers, from Update, from a frame hook or from
 * the test itself. Boxes must first be given enough steps to land, since those tests start from an
 * existing contact.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/CollisionHandler.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"

namespace {
// Counts what its object hears and keeps the last of each.
class ContactLog : public Component, public CollisionHandler {
public:
  // Samples the body's and the transform's positions at the moment of the call, so a test can
  // later check that they agreed then. An object without a Rigidbody2D, such as the plain ground,
  // leaves bodyAtEnter at zero.
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++enters;
    lastEnter = c;
    if (auto* rb = GetGameObject().GetComponent<Rigidbody2D>()) bodyAtEnter = rb->Position();
    transformAtEnter = GetGameObject().GetTransform().Position();
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    ++exits;
    lastExit = c;
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggerEnters;
    triggerOther = &other;
  }
  void OnTriggerExit2D(Collider2D& other) override {
    ++triggerExits;
    triggerOther = &other;
  }

  // The counters run for the log's whole life and are not reset, so tests that touch a contact
  // twice expect totals, such as 2 enters after landing again.
  int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  Collision2D lastEnter, lastExit;
  // Set by trigger enter and exit alike, so it names the latest partner. It is a bare pointer that
  // tests compare but don't follow.
  Collider2D* triggerOther = nullptr;
  Vec2 bodyAtEnter{}, transformAtEnter{};
};

// Has no Rigidbody2D, which makes it plain scenery; the test that needs a static body adds one
// itself. It is left at the room's origin, so the 1 unit height puts its top half a unit up.
GameObject& Ground(Room& room) {
  GameObject& ground = room.CreateObject("Ground");
  ground.AddComponent<BoxCollider2D>(Vec2{10.0f, 1.0f});  // top at y = 0.5
  ground.AddComponent<ContactLog>();
  return ground;
}

// y is the box's centre. The default collider comes to rest with its centre at 1.0, half a unit
// above the ground's top, so a box made at 1.2 falls just 0.2 and lands quickly.
GameObject& FallingBox(Room& room, float y) {
  GameObject& box = room.CreateObject("Box");
  box.GetTransform().SetPosition({0.0f, y});
  box.AddComponent<BoxCollider2D>();
  box.AddComponent<Rigidbody2D>();
  box.AddComponent<ContactLog>();
  return box;
}

// Follows both pointers unchecked, so the named object must still exist and must carry a
// ContactLog. Hidden objects can be looked up too.
ContactLog& LogOf(PhysicsScene& scene, const char* name) { return *scene.Object(name).GetComponent<ContactLog>(); }
}  // namespace

// Covers one contact from start to end: a single enter on both sides however long the box rests,
// then a single exit on both when it is lifted.
TEST(PhysicsContact, BoxLandingOnGroundTellsBothOnceThenExitWhenLifted) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    Ground(room);
    FallingBox(room, 3.0f);
    // Scenery far away with a handler of its own must hear nothing of it.
    GameObject& bystander = room.CreateObject("Bystander");
    bystander.GetTransform().SetPosition({50.0f, 0.0f});
    bystander.AddComponent<BoxCollider2D>();
    bystander.AddComponent<ContactLog>();
  });
  scene.Steps(150);  // lands after about 0.6 s and settles
  ContactLog& ground = LogOf(scene, "Ground");
  ContactLog& box = LogOf(scene, "Box");
  EXPECT_EQ(ground.enters, 1);
  EXPECT_EQ(box.enters, 1);
  EXPECT_EQ(ground.exits + box.exits, 0);
  EXPECT_EQ(ground.triggerEnters + box.triggerEnters, 0);
  const ContactLog& bystander = LogOf(scene, "Bystander");
  EXPECT_EQ(bystander.enters + bystander.exits + bystander.triggerEnters, 0);

  // Held as Collider2D pointers to match the fields they are compared with. Each side is told its
  // own shape as collider and its partner's as other.
  Collider2D* groundShape = scene.Object("Ground").GetComponent<BoxCollider2D>();
  Collider2D* boxShape = scene.Object("Box").GetComponent<BoxCollider2D>();
  EXPECT_EQ(box.lastEnter.collider, boxShape);
  EXPECT_EQ(box.lastEnter.other, groundShape);
  EXPECT_EQ(box.lastEnter.otherObject, &scene.Object("Ground"));
  EXPECT_EQ(ground.lastEnter.collider, groundShape);
  EXPECT_EQ(ground.lastEnter.other, boxShape);
  EXPECT_EQ(ground.lastEnter.otherObject, &scene.Object("Box"));
  // It hit at about sqrt(2 g h) = 5.9 units/s for a 1.8 unit drop.
  EXPECT_LT(box.lastEnter.relativeVelocity.y, -5.0f);
  // The velocity is given from the listener's own side: the box sees itself moving down, the
  // ground sees the opposite. One is the exact negation of the other, hence the comparison without
  // a tolerance.
  EXPECT_GT(ground.lastEnter.relativeVelocity.y, 5.0f);
  EXPECT_EQ(box.lastEnter.relativeVelocity.y, -ground.lastEnter.relativeVelocity.y);
  // Told after the step, once the body's new pose is on its object.
  EXPECT_EQ(box.transformAtEnter, box.bodyAtEnter);
  EXPECT_NEAR(scene.Object("Box").GetTransform().Position().y, 1.0f, 0.02f) << "resting on the ground";

  // Setting the transform teleports the box 4 units above its resting place, and one step is
  // enough for both sides to hear the contact end.
  scene.Object("Box").GetTransform().SetPosition({0.0f, 5.0f});
  scene.Steps(1);
  EXPECT_EQ(ground.exits, 1);
  EXPECT_EQ(box.exits, 1);
  EXPECT_EQ(box.lastExit.other, groundShape);
  EXPECT_EQ(ground.lastExit.other, boxShape);
}

TEST(PhysicsContact, TriggerReportsOverlapNotCollisionAndLetsTheBoxThrough) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    Ground(room);
    GameObject& zone = room.CreateObject("Zone");
    // The zone spans y = 2.25 to 2.75. The box starts above it with its centre at 5.0 and rests
    // with its top at 1.5, so it passes right through and gives one enter and one exit.
    zone.GetTransform().SetPosition({0.0f, 2.5f});
    zone.AddComponent<BoxCollider2D>(Vec2{4.0f, 0.5f}).SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    FallingBox(room, 5.0f);
  });
  scene.Steps(150);
  ContactLog& zone = LogOf(scene, "Zone");
  ContactLog& box = LogOf(scene, "Box");
  Collider2D* zoneShape = scene.Object("Zone").GetComponent<BoxCollider2D>();
  Collider2D* boxShape = scene.Object("Box").GetComponent<BoxCollider2D>();
  EXPECT_EQ(zone.triggerEnters, 1);
  EXPECT_EQ(zone.triggerExits, 1);
  EXPECT_EQ(zone.triggerOther, boxShape);
  EXPECT_EQ(box.triggerEnters, 1);
  EXPECT_EQ(box.triggerExits, 1);
  EXPECT_EQ(box.triggerOther, zoneShape);
  EXPECT_EQ(zone.enters + zone.exits, 0);
  EXPECT_EQ(box.enters, 1) << "only the ground is solid";
  EXPECT_EQ(box.lastEnter.otherObject, &scene.Object("Ground"));
  EXPECT_NEAR(scene.Object("Box").GetTransform().Position().y, 1.0f, 0.02f) << "it fell through the zone";
}

// Hiding one side of a contact tells the other side alone, and showing it again counts as a fresh
// contact for both.
TEST(PhysicsContact, HidingAnObjectEndsItsContactsForTheOtherSide) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    Ground(room);
    FallingBox(room, 1.2f);
  });
  scene.Steps(60);
  ContactLog& ground = LogOf(scene, "Ground");
  ContactLog& box = LogOf(scene, "Box");
  ASSERT_EQ(ground.enters, 1);
  scene.Object("Box").SetActive(false);
  scene.Steps(1);
  EXPECT_EQ(ground.exits, 1);
  EXPECT_EQ(box.exits, 0) << "a hidden object hears nothing";
  scene.Object("Box").SetActive(true);
  scene.Steps(5);
  EXPECT_EQ(ground.enters, 2);
  // The box now has two enters and no exit, so a handler that counts the two against each other
  // can't rely on them balancing once its object has been hidden.
  EXPECT_EQ(box.enters, 2);
}

namespace {
// Reacts to a landing the way game code does: makes a new collider and hides itself. Inside the
// solver Box2D refuses both, so this shows the callbacks come after the step.
class Spawner : public Component, public CollisionHandler {
public:
  void OnCollisionEnter2D(const Collision2D&) override {
    GameObject& coin = GetRoom().CreateObject("Coin");
    // Placed far from the ground and the box, and without a Rigidbody2D, so it stays there and a
    // query at that point can find it.
    coin.GetTransform().SetPosition({20.0f, 20.0f});
    coin.AddComponent<CircleCollider2D>(0.5f);
    // Hiding the box from its own handler also ends the contact that is being reported, which the
    // ground hears as an exit.
    GetGameObject().SetActive(false);
  }
};
}  // namespace

TEST(PhysicsContact, HandlersMayChangeTheWorld) {
  PhysicsScene scene;
  scene.Load([](Room& room) {
    Ground(room);
    // The box carries a ContactLog and a Spawner, two handlers on the same object.
    FallingBox(room, 2.0f).AddComponent<Spawner>();
  });
  scene.Steps(60);
  // Exactly one collider here shows that the coin was made and that the landing was reported once;
  // a second call would have left a second coin on the same spot.
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {20.0f, 20.0f}, 0.1f).size(), 1u);
  EXPECT_FALSE(scene.Object("Box").ActiveSelf());
  // Looks where the box came to rest. The circle reaches down to y = 0.7, above the ground's top
  // at 0.5, so the ground can't be what it finds.
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {0.0f, 1.0f}, 0.3f).empty());
  EXPECT_EQ(LogOf(scene, "Ground").exits, 1);
}

namespace {
// Destroys the box from Update, after the frame's physics step.
class DestroyInUpdate : public Component {
public:
  void Update() override {
    // Stays idle until a test sets armed, which lets the box land and start its contact first.
    if (armed) GetRoom().Destroy(GetGameObject());
  }
  bool armed = false;
};

// A hook after physics (an animator, say) destroying the box when the frame's contacts are told.
class DestroyInAnimate : public FrameHook {
public:
  void OnAnimate(double) override {
    if (target) target->GetRoom().Destroy(*target);
    // Cleared at once, so the object is destroyed a single time and the pointer isn't used again
    // after it is freed.
    target = nullptr;
  }
  GameObject* target = nullptr;
};
}  // namespace

// Destroying an object during Update must still give its partner an exit within the same frame,
// and later steps must not repeat it.
TEST(PhysicsContact, ObjectDestroyedAfterTheStepStillEndsItsContactThatFrame) {
  PhysicsScene scene;
  Room& room = scene.Load([](Room& r) {
    Ground(r);
    FallingBox(r, 1.2f).AddComponent<DestroyInUpdate>();
  });
  scene.Steps(30);
  ContactLog& ground = LogOf(scene, "Ground");
  ASSERT_EQ(ground.enters, 1);
  room.Find("Box")->GetComponent<DestroyInUpdate>()->armed = true;
  scene.Frames(1);
  EXPECT_EQ(room.Find("Box"), nullptr);
  EXPECT_EQ(ground.exits, 1);
  scene.Steps(3);
  // Still 1 after three more steps: the exit told in the frame of the destruction isn't told
  // again.
  EXPECT_EQ(ground.exits, 1);
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {0.0f, 1.0f}, 0.3f).empty());
}

TEST(PhysicsContact, ContactOfAnObjectGoneBeforeItWasToldIsDropped) {
  // Declared before the scene, so the hook outlives the engine that holds a pointer to it.
  DestroyInAnimate later;
  PhysicsScene scene;
  scene.engine.AddHook(&later);
  Room& room = scene.Load([](Room& r) {
    Ground(r);
    FallingBox(r, 1.2f);
  });
  scene.Steps(30);
  // Set after the box has landed, so there is a live contact to lose when the next frame's
  // OnAnimate destroys it.
  later.target = room.Find("Box");
  scene.Frames(1);  // the box is freed at the end of this frame with its exit still untold
  scene.Steps(3);   // which must not reach the ground through the freed collider
  EXPECT_EQ(room.Find("Box"), nullptr);
  EXPECT_EQ(LogOf(scene, "Ground").enters, 1);
  scene.engine.RemoveHook(&later);
}

// A box asleep on the ground must notice when game code pulls the ground away.
TEST(PhysicsContact, MovingSceneryWakesWhatRestsOnIt) {
  // Runs the same check for both ways of making ground, with no body at all and with a static one,
  // since game code may move either through its transform.
  for (const bool groundIsStaticBody : {false, true}) {
    SCOPED_TRACE(groundIsStaticBody ? "ground with a static Rigidbody2D" : "ground as plain scenery");
    PhysicsScene scene;
    scene.Load([groundIsStaticBody](Room& room) {
      GameObject& ground = Ground(room);
      if (groundIsStaticBody) ground.AddComponent<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Static);
      FallingBox(room, 1.2f);
    });
    scene.Steps(150);  // lands, settles and falls asleep
    auto& box = *scene.Object("Box").GetComponent<Rigidbody2D>();
    ASSERT_NEAR(box.Position().y, 1.0f, 0.02f);
    // Drops the ground 50 units, far out of reach, so the box has nothing to land on during the
    // steps that follow.
    scene.Object("Ground").GetTransform().SetPosition({0.0f, -50.0f});
    scene.Steps(30);
    // A box left asleep would still be at 1.0, so a position below zero proves that it woke and
    // fell.
    EXPECT_LT(box.Position().y, 0.0f);
    EXPECT_EQ(LogOf(scene, "Box").exits, 1);
  }
}
