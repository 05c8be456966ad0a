#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"

namespace {
Rigidbody2D& Body(PhysicsScene& s, const char* path) { return *s.Object(path).GetComponent<Rigidbody2D>(); }

// A box asleep on the ground, and a walker without a shape, kinematic, led along by its move
// target as the player and the companions are.
void BuildRoom(Room& room) {
  room.CreateObject("Ground").AddComponent<BoxCollider2D>(Vec2{40.0f, 1.0f});
  GameObject& box = room.CreateObject("Box");
  box.GetTransform().SetPosition({0.0f, 1.2f});
  box.AddComponent<BoxCollider2D>();
  box.AddComponent<Rigidbody2D>();
  GameObject& walker = room.CreateObject("Walker");
  walker.GetTransform().SetPosition({-10.0f, 1.0f});
  walker.AddComponent<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Kinematic);
}
}  // namespace

// While only the shapeless walker moves the world may leave Box2D alone; the walker must still
// stand on every target, and whatever else changes during the walk must still be simulated.
TEST(PhysicsWalker, EveryChangeDuringAWalkReachesTheWorld) {
  struct Case {
    const char* change;
    std::function<void(PhysicsScene&)> make;
    std::function<void(PhysicsScene&, Vec2 restingBox)> check;
  };
  const Case cases[] = {
      {"nothing: the box stays exactly where it slept", [](PhysicsScene&) {},
       [](PhysicsScene& s, Vec2 rest) { EXPECT_EQ(Body(s, "Box").Position(), rest); }},
      {"the box pushed", [](PhysicsScene& s) { Body(s, "Box").SetVelocity({5.0f, 0.0f}); },
       [](PhysicsScene& s, Vec2 rest) { EXPECT_GT(Body(s, "Box").Position().x, rest.x + 0.5f); }},
      {"the ground taken away", [](PhysicsScene& s) { s.Object("Ground").SetActive(false); },
       [](PhysicsScene& s, Vec2 rest) { EXPECT_LT(Body(s, "Box").Position().y, rest.y - 0.1f); }},
      {"the walker given a shape it walks into the box with",
       [](PhysicsScene& s) { s.Object("Walker").AddComponent<BoxCollider2D>(Vec2{1.0f, 1.0f}); },
       [](PhysicsScene& s, Vec2 rest) { EXPECT_GT(Body(s, "Box").Position().x, rest.x + 0.5f); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    PhysicsScene scene;
    scene.Load(BuildRoom);
    scene.Steps(200);  // the box lands, settles and falls asleep
    const Vec2 rest = Body(scene, "Box").Position();
    Rigidbody2D& walker = Body(scene, "Walker");
    Vec2 at = walker.Position();
    auto walk = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        at.x += 0.2f;
        walker.MovePosition(at);
        scene.Steps(1);
        ASSERT_EQ(walker.Position(), at);
        ASSERT_EQ(scene.Object("Walker").GetTransform().Position(), at);
        ASSERT_EQ(walker.Velocity(), Vec2{});
      }
    };
    walk(20);
    ASSERT_EQ(Body(scene, "Box").Position(), rest);
    k.make(scene);
    walk(40);  // past the box, which stands at x = 0
    k.check(scene, rest);
  }
}

// A walker slowed to a crawl, or stopped, lets Box2D count its time at rest again: it falls
// asleep as before, and a new walk wakes it.
TEST(PhysicsWalker, ACrawlAndAStopStillLeadTheWalker) {
  PhysicsScene scene;
  scene.Load(BuildRoom);
  scene.Steps(200);
  Rigidbody2D& walker = Body(scene, "Walker");
  Vec2 at = walker.Position();
  for (const float stride : {0.5f, 1e-5f, 0.0f, 0.3f}) {
    SCOPED_TRACE(stride);
    for (int i = 0; i < 60; ++i) {
      at.x += stride;
      walker.MovePosition(at);
      scene.Steps(1);
      ASSERT_EQ(walker.Position(), at);
    }
  }
}
