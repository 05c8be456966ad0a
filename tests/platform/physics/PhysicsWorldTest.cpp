/*
 * Checks how a physics world fits in with rooms and the engine: bodies vanish with their room,
 * gravity can change while running, and components keep working after the world is destroyed.
 * BuildPile supplies the bodies for the room and lifetime tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"

namespace {
// Makes six colliders: a ground without a Rigidbody2D and five falling boxes starting at heights
// 2, 3.5, 5, 6.5 and 8.
void BuildPile(Room& room) {
  room.CreateObject("Ground").AddComponent<BoxCollider2D>(Vec2{10.0f, 1.0f});
  for (int i = 0; i < 5; ++i) {
    GameObject& box = room.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 2.0f + 1.5f * static_cast<float>(i)});
    box.AddComponent<BoxCollider2D>();
    box.AddComponent<Rigidbody2D>();
  }
}
}  // namespace

TEST(PhysicsWorldRooms, LoadingAnotherRoomClearsItsBodies) {
  PhysicsScene scene;
  scene.engine.Rooms().Register(1, "Empty", [](Room&) {});
  scene.Load(BuildPile);
  scene.Steps(20);
  ASSERT_EQ(Physics2D::OverlapCircleAll(scene.world, {0.0f, 0.0f}, 20.0f).size(), 6u);
  scene.engine.Rooms().Load(1);
  // Load only requests the change; the room is swapped when the next frame runs.
  scene.Frames(1);
  ASSERT_EQ(scene.engine.CurrentRoom()->Name(), "Empty");
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {0.0f, 0.0f}, 20.0f).empty());
  // Stepping the emptied world would expose bodies of the old room still being simulated.
  scene.Steps(5);

  // And the same room built again behaves as the first time.
  scene.Load(BuildPile);
  scene.Steps(1);
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {0.0f, 0.0f}, 20.0f).size(), 6u);
}

TEST(PhysicsWorldRooms, GravityIsTheWorldsAndCanChange) {
  PhysicsScene scene({0.0f, 0.0f});
  EXPECT_EQ(scene.world.Gravity(), (Vec2{0.0f, 0.0f}));
  scene.Load([](Room& room) {
    GameObject& box = room.CreateObject("Box");
    box.AddComponent<BoxCollider2D>();
    box.AddComponent<Rigidbody2D>();
  });
  auto& rb = *scene.Object("Box").GetComponent<Rigidbody2D>();
  scene.Steps(10);
  EXPECT_EQ(rb.Position(), (Vec2{0.0f, 0.0f}));
  scene.world.SetGravity({3.0f, 0.0f});
  rb.SetGravityScale(2.0f);  // also wakes a body that fell asleep in the still world
  scene.Steps(10);
  // Gravity 3 times scale 2 gives an acceleration of 6, so ten steps of 0.02 s reach a speed of
  // 1.2.
  EXPECT_NEAR(rb.Velocity().x, 6.0f * 0.02f * 10.0f, 1e-4f);
  EXPECT_EQ(rb.Velocity().y, 0.0f);
}

// The world goes before the engine; components left in a live room must survive that.
TEST(PhysicsWorldLifetime, ComponentsOutliveTheWorld) {
  AppContext ctx;
  Engine engine(ctx);
  auto world = std::make_unique<PhysicsWorld>(engine);
  engine.AddHook(world.get());
  ctx.SetService(world.get());
  engine.Rooms().Register(0, "T", BuildPile);
  engine.LoadRoomNow(0);
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60);
  world.reset();
  // Destroying the world must withdraw it as a service, or components would look up a dangling
  // pointer.
  EXPECT_EQ(ctx.Service<PhysicsWorld>(), nullptr);
  GameObject& box = *engine.CurrentRoom()->Find("Box");
  const Vec2 at = box.GetTransform().Position();
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_EQ(box.GetTransform().Position(), at);
  // Hiding, showing and destroying are the moments when components would turn to their world, so
  // each is tried with the world gone.
  box.SetActive(false);
  box.SetActive(true);
  engine.CurrentRoom()->Destroy(box);
  engine.RunFrame(1.0 / 60);
}
