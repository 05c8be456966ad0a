#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "events/Stopper.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr int kMarkers = 5;
constexpr int kOther = 6;

// A wheel turning about the origin with marker "1" at its top, under the detector, and marker
// "2" a quarter turn clockwise of it; a marker "9" on another layer stands under the detector
// as scenery. The detector is scenery too.
void BuildWheel(Room& room) {
  GameObject& wheel = room.CreateObject("Wheel");
  Rigidbody2D& body = wheel.AddComponent<Rigidbody2D>();
  body.SetGravityScale(0.0f);
  body.SetMassOverride(1000.0f, {}, 1000.0f);
  const std::pair<const char*, Vec2> markers[] = {{"1", {0.0f, 200.0f}}, {"2", {200.0f, 0.0f}}};
  for (const auto& [name, at] : markers) {
    GameObject& marker = room.CreateObject(name, &wheel);
    marker.GetTransform().SetLocalPosition(at);
    CircleCollider2D& zone = marker.AddComponent<CircleCollider2D>(24.0f);
    zone.SetIsTrigger(true);
    zone.SetLayer(kMarkers);
  }
  GameObject& other = room.CreateObject("9");
  other.GetTransform().SetPosition({0.0f, 200.0f});
  other.AddComponent<CircleCollider2D>(24.0f).SetLayer(kOther);
  GameObject& flap = room.CreateObject("Flap");
  flap.GetTransform().SetPosition({0.0f, 200.0f});
  flap.AddComponent<Stopper>().layerMask = 1u << kMarkers;
}

struct Answer {
  bool stay = false;
  int index = -1;
};

// What the detector must report after a step taken on the world as it is now, asked afresh.
Answer Expected(PhysicsScene& scene, const Stopper& stopper, int indexBefore) {
  const std::vector<Collider2D*> found = Physics2D::OverlapCircleAll(
      scene.world, stopper.GetGameObject().GetTransform().Position(), Stopper::kRadius, stopper.layerMask);
  Answer a{!found.empty(), indexBefore};
  for (const Collider2D* c : found) {
    const std::string& name = c->GetGameObject().Name();
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error == std::errc() && end == name.data() + name.size()) a.index = value;
  }
  return a;
}
}  // namespace

// The detector keeps its last answer while nothing it looks at changes; every kind of change
// must still reach it at the next step.
TEST(Stopper, SeesEveryChangeToTheMarkersAndItself) {
  struct Case {
    const char* name;
    std::function<void(Room&)> change;
    Answer expected;
  };
  PhysicsScene* current = nullptr;  // for the cases that change the application, not the room
  const Case cases[] = {
      {"the world taken out of the application",
       [&](Room&) { current->ctx.SetService<PhysicsWorld>(nullptr); }, {false, 1}},
      {"the wheel turned by game code", [](Room& r) { r.Find("Wheel")->GetTransform().SetRotation(90.0f); },
       {true, 2}},
      {"the wheel's body turned",
       [](Room& r) { r.Find("Wheel")->GetComponent<Rigidbody2D>()->SetRotation(90.0f); }, {true, 2}},
      {"the wheel moved", [](Room& r) { r.Find("Wheel")->GetTransform().SetPosition({-200.0f, 200.0f}); },
       {true, 2}},
      {"the marker hidden", [](Room& r) { r.Find("Wheel/1")->SetActive(false); }, {false, 1}},
      {"the wheel hidden", [](Room& r) { r.Find("Wheel")->SetActive(false); }, {false, 1}},
      {"the marker destroyed", [](Room& r) { r.Destroy(*r.Find("Wheel/1")); }, {false, 1}},
      {"the marker put on another layer",
       [](Room& r) { r.Find("Wheel/1")->GetComponent<CircleCollider2D>()->SetLayer(kOther); }, {false, 1}},
      {"the marker's shape moved off",
       [](Room& r) { r.Find("Wheel/1")->GetComponent<CircleCollider2D>()->SetOffset({0.0f, -100.0f}); },
       {false, 1}},
      {"a new marker on the layer",
       [](Room& r) {
         GameObject& m = r.CreateObject("7");
         m.GetTransform().SetPosition({10.0f, 200.0f});
         m.AddComponent<CircleCollider2D>(5.0f).SetLayer(kMarkers);
       },
       {true, 7}},
      {"the detector moved", [](Room& r) { r.Find("Flap")->GetTransform().SetPosition({200.0f, 0.0f}); },
       {true, 2}},
      {"the detector's layers changed",
       [](Room& r) { r.Find("Flap")->GetComponent<Stopper>()->layerMask = 1u << kOther; }, {true, 9}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene scene({0.0f, 0.0f});
    current = &scene;
    Room& room = scene.Load(BuildWheel);
    const Stopper& stopper = *room.Find("Flap")->GetComponent<Stopper>();
    scene.Steps(3);
    ASSERT_TRUE(stopper.IsStay());
    ASSERT_EQ(stopper.IndexStopper(), 1);
    k.change(room);
    scene.Steps(2);
    EXPECT_EQ(stopper.IsStay(), k.expected.stay);
    EXPECT_EQ(stopper.IndexStopper(), k.expected.index);
  }
}

TEST(Stopper, FollowsASpinningWheelStepByStep) {
  PhysicsScene scene({0.0f, 0.0f});
  Room& room = scene.Load(BuildWheel);
  const Stopper& stopper = *room.Find("Flap")->GetComponent<Stopper>();
  Rigidbody2D& wheel = *room.Find("Wheel")->GetComponent<Rigidbody2D>();
  scene.Steps(1);
  wheel.SetAngularVelocity(200.0f);
  wheel.SetAngularDrag(0.5f);
  bool left = false, reached = false;
  // Asked before each step, the world as the detector sees it then.
  for (int i = 0; i < 400; ++i) {
    const Answer expected = Expected(scene, stopper, stopper.IndexStopper());
    scene.Steps(1);
    ASSERT_EQ(stopper.IsStay(), expected.stay) << "step " << i;
    ASSERT_EQ(stopper.IndexStopper(), expected.index) << "step " << i;
    left = left || !stopper.IsStay();
    reached = reached || stopper.IndexStopper() == 2;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(reached);
}

// While nothing on its layers changes the world keeps the same number for them, whatever moves
// elsewhere: that is what lets the detector skip its query.
TEST(Stopper, LayersKeepTheirVersionWhileOnlyOtherThingsMove) {
  PhysicsScene scene({0.0f, 0.0f});
  Room& room = scene.Load([](Room& r) {
    BuildWheel(r);
    GameObject& walker = r.CreateObject("Walker");
    walker.AddComponent<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Kinematic);
    GameObject& ball = r.CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, -500.0f});
    ball.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    ball.AddComponent<CircleCollider2D>(5.0f);
  });
  scene.Steps(2);
  const uint64_t before = scene.world.LayersVersion(1u << kMarkers);
  Rigidbody2D& walker = *room.Find("Walker")->GetComponent<Rigidbody2D>();
  room.Find("Ball")->GetComponent<Rigidbody2D>()->SetVelocity({30.0f, 0.0f});
  room.Find("9")->GetTransform().SetPosition({0.0f, 150.0f});
  for (int i = 0; i < 20; ++i) {
    walker.MovePosition({static_cast<float>(i), 0.0f});
    scene.Steps(1);
  }
  EXPECT_EQ(scene.world.LayersVersion(1u << kMarkers), before);
  EXPECT_NE(scene.world.LayersVersion(1u << kOther), before) << "the scenery on the other layer moved";
  EXPECT_NE(scene.world.LayersVersion(1u << 0), before) << "the ball rolled";
  room.Find("Wheel")->GetComponent<Rigidbody2D>()->SetAngularVelocity(10.0f);
  scene.Steps(1);
  EXPECT_NE(scene.world.LayersVersion(1u << kMarkers), before);
}
