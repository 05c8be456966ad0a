/*
 * Asks a physics world which colliders a query circle overlaps and compares the names of their
 * objects, in order, with a list. BuildShapes lays out five shapes whose positions the expected
 * results depend on, and Names turns found colliders into comparable strings. The table test sends
 * the same query through three overloads, which must agree. The later tests change the room
 * between queries, scale an object, or leave the world out altogether.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/GameObject.h"

namespace {
// Keeps the order of the input, so comparing two name lists also checks the order of the hits.
// Entries are dereferenced, so the list must hold no null pointers.
std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (const Collider2D* c : found) names.push_back(c->GetGameObject().Name());
  return names;
}

// Box (made first, so first in creation order although it lies right of the circle), a circle at
// the origin, a circle on layer 3, a hidden box, and a box turned 45 degrees into a diamond.
void BuildShapes(Room& room) {
  GameObject& box = room.CreateObject("Box");
  box.GetTransform().SetPosition({5.0f, 0.0f});
  box.AddComponent<BoxCollider2D>(Vec2{2.0f, 2.0f});
  room.CreateObject("Circle").AddComponent<CircleCollider2D>(1.0f);
  GameObject& far = room.CreateObject("Far");
  far.GetTransform().SetPosition({0.0f, -5.0f});
  far.AddComponent<CircleCollider2D>(1.0f).SetLayer(3);
  GameObject& hidden = room.CreateObject("Hidden");
  hidden.GetTransform().SetPosition({-5.0f, 0.0f});
  hidden.AddComponent<BoxCollider2D>(Vec2{2.0f, 2.0f});
  hidden.SetActive(false);
  GameObject& diamond = room.CreateObject("Diamond");
  diamond.GetTransform().SetPosition({0.0f, 5.0f});
  diamond.GetTransform().SetRotation(45.0f);
  diamond.AddComponent<BoxCollider2D>(Vec2{2.0f, 2.0f});
}
}  // namespace

TEST(PhysicsOverlap, FindsExactlyTheOverlappingCollidersOfTheMask) {
  constexpr uint32_t kAll = Physics2D::kAllLayers;
  struct Case {
    const char* name;
    Vec2 center;
    float radius;
    uint32_t mask;
    std::vector<std::string> expected;
  };
  // The numbers sit just either side of contact. The circle has radius 1, so a query of radius 0.5
  // touches it at distance 1.5 and misses at 1.55. The box's corner is (6, 1), about 0.71 from
  // (6.5, 1.5), so radius 0.6 misses although the bounds overlap. The diamond's tips reach 1.41
  // from its centre: (1.3, 5) is inside it, while (0.9, 5.9) would lie only in the unturned box.
  const Case cases[] = {
      {"inside the circle", {0.2f, 0.1f}, 0.1f, kAll, {"Circle"}},
      {"touching the circle's edge", {0.0f, 1.5f}, 0.5f, kAll, {"Circle"}},
      {"just outside the circle", {0.0f, 1.55f}, 0.5f, kAll, {}},
      {"touching the box's edge", {3.5f, 0.0f}, 0.5f, kAll, {"Box"}},
      {"just outside the box", {3.45f, 0.0f}, 0.5f, kAll, {}},
      {"off the box's corner, inside its bounds", {6.5f, 1.5f}, 0.6f, kAll, {}},
      {"on the turned box's tip", {1.3f, 5.0f}, 0.05f, kAll, {"Diamond"}},
      {"where the turned box's corner was cut", {0.9f, 5.9f}, 0.05f, kAll, {}},
      {"other layer masked out", {0.0f, -5.0f}, 0.5f, 1u << 0, {}},
      {"other layer masked in", {0.0f, -5.0f}, 0.5f, 1u << 3, {"Far"}},
      {"hidden object", {-5.0f, 0.0f}, 1.0f, kAll, {}},
      {"several, in creation order", {2.5f, 0.0f}, 2.0f, kAll, {"Box", "Circle"}},
      {"several, layer 0 masked out", {2.5f, 0.0f}, 2.0f, ~1u, {}},
  };
  PhysicsScene scene;
  Room& room = scene.Load(BuildShapes);
  // Which component is passed does not matter here: it only leads the third overload to the same
  // world.
  const Component& any = *room.Find("Circle")->GetComponent<CircleCollider2D>();
  std::vector<Collider2D*> reused{nullptr, nullptr, nullptr};  // stale content must be cleared
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll(scene.world, k.center, k.radius, k.mask)), k.expected);
    // The list is carried from case to case, so hits of the previous query must vanish too, also
    // when the new query finds nothing.
    Physics2D::OverlapCircleAll(scene.world, k.center, k.radius, k.mask, reused);
    EXPECT_EQ(Names(reused), k.expected);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll(any, k.center, k.radius, k.mask)), k.expected);
  }
}

TEST(PhysicsOverlap, FollowsShowingHidingMovingAndDestroying) {
  PhysicsScene scene;
  Room& room = scene.Load(BuildShapes);
  GameObject& hidden = *room.Find("Hidden");
  hidden.SetActive(true);
  // No step has run since SetActive, so a shown collider has to be found immediately, unlike one
  // whose Transform was moved.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(scene.world, {-5.0f, 0.0f}, 0.5f)), std::vector<std::string>{"Hidden"});

  // Scenery moved by game code is found at its new place once a step has run.
  room.Find("Circle")->GetTransform().SetPosition({10.0f, 10.0f});
  scene.Steps(1);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(scene.world, {10.0f, 10.0f}, 0.5f)),
            std::vector<std::string>{"Circle"});
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {0.0f, 0.0f}, 0.5f).empty());

  room.Destroy(*room.Find("Box"));
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {5.0f, 0.0f}, 0.5f).empty()) << "gone at once";
  // Asks again after whole frames, so that the box does not return once the engine has processed
  // the destruction.
  scene.Frames(2);
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {5.0f, 0.0f}, 0.5f).empty());
}

TEST(PhysicsOverlap, ScaledObjectsScaleTheirShapes) {
  PhysicsScene scene;
  Room& room = scene.Load([](Room& r) {
    GameObject& big = r.CreateObject("Big");
    big.GetTransform().SetLocalScale({3.0f, 3.0f});
    big.AddComponent<CircleCollider2D>(1.0f).SetOffset({1.0f, 0.0f});
  });
  (void)room;
  // Radius 3 around the offset, which is scaled too: centre (3, 0).
  EXPECT_EQ(Physics2D::OverlapCircleAll(scene.world, {5.9f, 0.0f}, 0.05f).size(), 1u);
  // The scaled circle spans x from 0 to 6, so 5.9 hits and -0.2 misses. With the offset left
  // unscaled it would span -2 to 4 and both answers would flip.
  EXPECT_TRUE(Physics2D::OverlapCircleAll(scene.world, {-0.2f, 0.0f}, 0.05f).empty());
}

TEST(PhysicsOverlap, WithoutAWorldTheComponentOverloadFindsNothing) {
  // Wired by hand instead of through PhysicsScene, because that would register a world as hook and
  // service.
  AppContext ctx;
  Engine engine(ctx);
  engine.Rooms().Register(0, "T", [](Room& room) { room.CreateObject("Circle").AddComponent<CircleCollider2D>(1.0f); });
  engine.LoadRoomNow(0);
  const Component& any = *engine.CurrentRoom()->Find("Circle")->GetComponent<CircleCollider2D>();
  // Starts with a null entry to show that the list is emptied even when there is no world to ask.
  std::vector<Collider2D*> out{nullptr};
  Physics2D::OverlapCircleAll(any, {0.0f, 0.0f}, 1.0f, Physics2D::kAllLayers, out);
  EXPECT_TRUE(out.empty());
  // A collider without a world must also get through an ordinary frame.
  engine.RunFrame(1.0 / 60);
}
