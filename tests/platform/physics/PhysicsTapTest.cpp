/*
 * Checks that a press and release on the canvas reach the click handler of the collider under
 * them, with the physics world hooked into the engine by PhysicsScene. The tests build a small
 * room, push pointer events in canvas points and run a frame so that the engine hands them out.
 * Tappable counts the clicks that arrive. LaterHook, added after the world, counts the events the
 * world let through, which shows whether a tap was taken as well as whether it clicked.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"

namespace {
class Tappable : public Component {
public:
  bool HandlesPointerClick() const override { return true; }
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
  int clicks = 0;
};

// Stands for whatever hook comes after physics: sees the taps no collider took.
class LaterHook : public FrameHook {
public:
  // Returning false leaves the event untaken, so the hook counts without changing the outcome.
  bool OnPointer(const PointerEvent&) override {
    ++seen;
    return false;
  }
  int seen = 0;
};

// A circle A; a box B made after it, over A's right side; a handler-less child collider under a
// tappable parent; a hidden tappable collider. The camera is off-centre so the projection counts.
void BuildTapRoom(Room& room) {
  GameObject& camera = room.CreateObject("Camera");
  camera.GetTransform().SetPosition({1.0f, 1.0f});
  camera.AddComponent<Camera>();
  GameObject& a = room.CreateObject("A");
  a.GetTransform().SetPosition({2.0f, 3.0f});
  a.AddComponent<CircleCollider2D>(1.0f);
  a.AddComponent<Tappable>();
  GameObject& b = room.CreateObject("B");
  // B spans x 2.5 to 4.5 and A spans 1 to 3, so at y = 3 they share 2.5 to 3; a tap there goes to
  // B, the later made.
  b.GetTransform().SetPosition({3.5f, 3.0f});
  b.AddComponent<BoxCollider2D>(Vec2{2.0f, 2.0f});
  b.AddComponent<Tappable>();
  GameObject& parent = room.CreateObject("Parent");
  parent.GetTransform().SetPosition({-2.0f, -3.0f});
  parent.AddComponent<Tappable>();
  // Handle has the collider but no handler, so a tap on it has to find the Tappable by going up to
  // Parent.
  room.CreateObject("Handle", &parent).AddComponent<BoxCollider2D>();
  GameObject& hidden = room.CreateObject("Hidden");
  hidden.GetTransform().SetPosition({-2.0f, 3.0f});
  hidden.AddComponent<CircleCollider2D>(1.0f);
  hidden.AddComponent<Tappable>();
  // Hidden keeps its collider and handler; being inactive is the one thing that stops its taps.
  hidden.SetActive(false);
}
}  // namespace

TEST(PhysicsTap, ReleaseOverThePressedColliderClicksItsHandler) {
  struct Case {
    const char* name;
    Vec2 down, up;  // world points
    bool hideAAfterDown;
    int a, b, parent, hidden;
    // Counts Down and Up only; the check adds one for the Move. A taken Down takes its Up along
    // wherever that ends, so pressing A and releasing elsewhere gives 0. Pressing elsewhere and
    // releasing on A gives 1: the Down passes, the Up over A is taken without a click.
    int passedOn;  // events the later hook saw
  };
  // onA lies 0.5 left of A's centre, clear of B; onBoth lies 0.8 right of A's centre and 0.3
  // inside B's left edge.
  const Vec2 onA{1.5f, 3.0f}, onBoth{2.8f, 3.0f}, nowhere{-1.0f, 0.0f}, onHidden{-2.0f, 3.0f};
  const Case cases[] = {
      {"tap on A", onA, onA, false, 1, 0, 0, 0, 0},
      {"tap where B lies over A", onBoth, onBoth, false, 0, 1, 0, 0, 0},
      {"tap elsewhere", nowhere, nowhere, false, 0, 0, 0, 0, 2},
      {"tap on a hidden object", onHidden, onHidden, false, 0, 0, 0, 0, 2},
      {"child collider, handler on parent", {-2.0f, -3.0f}, {-2.2f, -2.9f}, false, 0, 0, 1, 0, 0},
      {"pressed on A, released elsewhere", onA, nowhere, false, 0, 0, 0, 0, 0},
      {"pressed elsewhere, released on A", nowhere, onA, false, 0, 0, 0, 0, 1},
      {"A hidden while pressed", onA, onA, true, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Declared before the scene so that it outlives the engine, which holds its address until
    // RemoveHook.
    LaterHook later;
    PhysicsScene scene;
    scene.engine.AddHook(&later);
    Room& room = scene.Load(BuildTapRoom);
    const Camera& camera = *room.Find("Camera")->GetComponent<Camera>();
    scene.engine.PushPointer({PointerEvent::Kind::Down, camera.WorldToScreen(k.down)});
    // The press gets a frame of its own, so it has been handled before A is hidden.
    scene.Frames(1);
    if (k.hideAAfterDown) room.Find("A")->SetActive(false);
    scene.engine.PushPointer({PointerEvent::Kind::Move, camera.WorldToScreen(k.up)});
    scene.engine.PushPointer({PointerEvent::Kind::Up, camera.WorldToScreen(k.up)});
    scene.Frames(1);
    EXPECT_EQ(room.Find("A")->GetComponent<Tappable>()->clicks, k.a);
    EXPECT_EQ(room.Find("B")->GetComponent<Tappable>()->clicks, k.b);
    EXPECT_EQ(room.Find("Parent")->GetComponent<Tappable>()->clicks, k.parent);
    EXPECT_EQ(room.Find("Hidden")->GetComponent<Tappable>()->clicks, k.hidden);
    EXPECT_EQ(later.seen, k.passedOn + 1) << "moves are never taken";
    scene.engine.RemoveHook(&later);
  }
}

// The fingers, numbered 0 and 1, lift in the order opposite to their pressing for the second one:
// a world that remembered only the latest press would lose the click on A.
TEST(PhysicsTap, TwoFingersEachClickWhatTheyPressed) {
  PhysicsScene scene;
  Room& room = scene.Load(BuildTapRoom);
  const Camera& camera = *room.Find("Camera")->GetComponent<Camera>();
  PointerEvent downA{PointerEvent::Kind::Down, camera.WorldToScreen({1.5f, 3.0f}), 0};
  PointerEvent downParent{PointerEvent::Kind::Down, camera.WorldToScreen({-2.0f, -3.0f}), 1};
  scene.engine.PushPointer(downA);
  scene.engine.PushPointer(downParent);
  scene.Frames(1);
  // Copying the Down keeps its point and finger number, so the Up is matched to the same press.
  PointerEvent upParent = downParent;
  upParent.kind = PointerEvent::Kind::Up;
  PointerEvent upA = downA;
  upA.kind = PointerEvent::Kind::Up;
  scene.engine.PushPointer(upParent);
  scene.engine.PushPointer(upA);
  scene.Frames(1);
  EXPECT_EQ(room.Find("A")->GetComponent<Tappable>()->clicks, 1);
  EXPECT_EQ(room.Find("Parent")->GetComponent<Tappable>()->clicks, 1);
}

// The circle of radius 100 surrounds the origin, yet without a camera no canvas point maps into
// the world, so both events go on to the later hook.
TEST(PhysicsTap, NoCameraNoWorldTaps) {
  LaterHook later;
  PhysicsScene scene;
  scene.engine.AddHook(&later);
  Room& room = scene.Load([](Room& r) {
    r.CreateObject("A").AddComponent<CircleCollider2D>(100.0f);
    r.Find("A")->AddComponent<Tappable>();
  });
  scene.engine.PushPointer({PointerEvent::Kind::Down, {360.0f, 640.0f}});
  scene.engine.PushPointer({PointerEvent::Kind::Up, {360.0f, 640.0f}});
  scene.Frames(1);
  EXPECT_EQ(room.Find("A")->GetComponent<Tappable>()->clicks, 0);
  EXPECT_EQ(later.seen, 2);
  scene.engine.RemoveHook(&later);
}

// A wide window puts bars beside the game; a click there maps to a point off the canvas. An
// object half out of sight (a visitor walking in) takes taps on its visible half only.
TEST(PhysicsTap, OnlyThePartOnTheCanvasTakesTaps) {
  PhysicsScene scene;
  Room& room = scene.Load([](Room& r) {
    Camera& cam = r.CreateObject("Camera").AddComponent<Camera>();
    // The circle straddles the left edge of the canvas.
    GameObject& edge = r.CreateObject("Edge");
    edge.GetTransform().SetPosition({cam.ScreenToWorld({0.0f, 640.0f}).x, 0.0f});
    edge.AddComponent<CircleCollider2D>(1.0f);
    edge.AddComponent<Tappable>();
  });
  const Camera& camera = *room.Find("Camera")->GetComponent<Camera>();
  GameObject& edge = *room.Find("Edge");
  // Canvas units per world unit, the inverse of the camera's scale.
  const float unit = 1.0f / camera.WorldPerScreenUnit();
  struct Case {
    const char* name;
    Vec2 down, up;  // canvas points
    int clicks;
  };
  // Half a world unit to each side of the canvas edge at x = 0. Both points are within the
  // circle's radius of 1, so only the edge tells them apart.
  const float inside = 0.5f * unit, outside = -0.5f * unit;
  const float y = camera.WorldToScreen({0.0f, 0.0f}).y;
  const Case cases[] = {
      {"on the visible half", {inside, y}, {inside, y}, 1},
      {"on the half beside the canvas", {outside, y}, {outside, y}, 0},
      {"pressed beside, released on it", {outside, y}, {inside, y}, 0},
      {"pressed on it, released beside", {inside, y}, {outside, y}, 0},
  };
  // One scene serves all the cases, so clicks add up: the total reaches 1 in the first case and
  // must stay there.
  int total = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scene.engine.PushPointer({PointerEvent::Kind::Down, k.down});
    scene.Frames(1);
    scene.engine.PushPointer({PointerEvent::Kind::Up, k.up});
    scene.Frames(1);
    total += k.clicks;
    EXPECT_EQ(edge.GetComponent<Tappable>()->clicks, total);
  }
}
