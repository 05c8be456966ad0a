/*
 * Compares the world position, rotation, scale and point conversions that a transform reports with
 * values recomputed by plain recursion over the parent chain, bit for bit. The fixture builds a
 * small object tree in an empty room. The test compares once, applies one change from the table,
 * and compares again, so the second pass meets transforms that have already been asked. The walk
 * functions read nothing but local values and parent links, which keeps them independent of any
 * stored world value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

// World places are kept from one question to the next. Whatever changes in between, at any
// level above, they are what walking the parent chain step by step gives, to the bit: coins,
// sprites and pictures must not move by a rounding when a value comes from the keep.
namespace {

// The chain walked level by level, every time, with nothing kept.
Vec2 Turned(Vec2 v, float degrees) {
  // Skipping the arithmetic keeps the sign of a zero: for (-0, -0) the formula below, with c = 1
  // and s = 0, gives -0 - (-0) = +0 in x.
  if (degrees == 0.0f) return v;
  // The comparison is exact, so regrouping this expression or computing it in double could change
  // the last bit and fail the tests.
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Scales, turns, then shifts at each level before handing the point to the parent; past the top it
// returns the point as it is. Through Turned, (1, 0) becomes (2, 0) by scale, about (1.73, 1) by
// the 30 degree turn and about (2.73, 3) by the offset.
Vec2 WalkUp(const GameObject* o, Vec2 local) {
  if (!o) return local;
  const Transform& t = o->GetTransform();
  Vec2 v{local.x * t.LocalScale().x, local.y * t.LocalScale().y};
  v = Turned(v, t.LocalRotation()) + t.LocalPosition();
  return WalkUp(o->Parent(), v);
}

// Recurses before doing its own step, so the topmost level is undone first, the reverse of WalkUp.
Vec2 WalkDown(const GameObject* o, Vec2 world) {
  if (!o) return world;
  const Transform& t = o->GetTransform();
  Vec2 v = WalkDown(o->Parent(), world);
  v = Turned(v - t.LocalPosition(), -t.LocalRotation());
  const Vec2 s = t.LocalScale();
  // An axis scaled to zero cannot be undone, so it yields 0 instead of an infinity or NaN.
  // TopOfAChainScaledToNothing takes this path for x.
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f};
}

// Adds from the top down, since float sums depend on grouping, and does not wrap the angle. The
// object must not be null.
float WalkRotation(const GameObject* o) {
  return o->Parent() ? WalkRotation(o->Parent()) + o->GetTransform().LocalRotation() : o->GetTransform().LocalRotation();
}

// Multiplies per axis and leaves rotation out, so a turned parent does not mix x and y.
Vec2 WalkScale(const GameObject* o) {
  const Vec2 s = o->GetTransform().LocalScale();
  if (!o->Parent()) return s;
  const Vec2 p = WalkScale(o->Parent());
  return {p.x * s.x, p.y * s.y};
}

// Float equality treats -0 and +0 as equal; comparing bit patterns tells them apart.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Top
//   Turned    (1, 2), 30 degrees, scale (2, 3)
//     Mid     (-0, 0.25)
//       Leaf  (3, 4)
//         Tip (plain)
//   Plain     (plain)
//     Inner   (plain)
//       Dot   (-0, -0)
// Loose       (5, -6) at the top level
//   Moon      (1, 0)
struct Tree {
  GameObject* turned;
  GameObject* mid;
  GameObject* leaf;
  GameObject* tip;
  GameObject* plain;
  GameObject* inner;
  GameObject* dot;
  GameObject* loose;
  GameObject* moon;
};

struct WorldCase {
  const char* name;
  // Receives the tree as an argument because the table is built before any fixture exists.
  std::function<void(Tree&)> change;
};

class TransformWorld : public ::testing::TestWithParam<WorldCase> {
protected:
  TransformWorld() {
    engine.Rooms().Register(0, "R", [](Room&) {});
    engine.LoadRoomNow(0);
    Room& room = *engine.CurrentRoom();
    // Not stored in Tree, so no case can change it directly.
    GameObject& top = room.CreateObject("Top");
    t.turned = &room.CreateObject("Turned", &top);
    t.turned->GetTransform().SetLocalPosition({1, 2});
    t.turned->GetTransform().SetLocalRotation(30);
    t.turned->GetTransform().SetLocalScale({2, 3});
    t.mid = &room.CreateObject("Mid", t.turned);
    t.mid->GetTransform().SetLocalPosition({-0.0f, 0.25f});
    t.leaf = &room.CreateObject("Leaf", t.mid);
    t.leaf->GetTransform().SetLocalPosition({3, 4});
    t.tip = &room.CreateObject("Tip", t.leaf);
    t.plain = &room.CreateObject("Plain", &top);
    t.inner = &room.CreateObject("Inner", t.plain);
    t.dot = &room.CreateObject("Dot", t.inner);
    t.dot->GetTransform().SetLocalPosition({-0.0f, -0.0f});
    t.loose = &room.CreateObject("Loose");
    t.loose->GetTransform().SetLocalPosition({5, -6});
    t.moon = &room.CreateObject("Moon", t.loose);
    t.moon->GetTransform().SetLocalPosition({1, 0});
  }

  // Gathered anew on each call, so an object created by a case is checked in the second pass too.
  std::vector<GameObject*> All() {
    std::vector<GameObject*> all;
    engine.CurrentRoom()->ForEachObject([&](GameObject& o) { all.push_back(&o); });
    return all;
  }

  // Every world value of every object, as kept, against the walk.
  void ExpectAllAsWalked() {
    const Vec2 probe{0.7f, -1.3f};
    for (GameObject* o : All()) {
      SCOPED_TRACE(o->Name());
      const Transform& tr = o->GetTransform();
      // An object's own scale and rotation do not affect its position, so the walk starts at its
      // parent.
      const Vec2 position = o->Parent() ? WalkUp(o->Parent(), tr.LocalPosition()) : tr.LocalPosition();
      EXPECT_EQ(Bits(position.x), Bits(tr.Position().x));
      EXPECT_EQ(Bits(position.y), Bits(tr.Position().y));
      EXPECT_EQ(Bits(WalkRotation(o)), Bits(tr.Rotation()));
      EXPECT_EQ(Bits(WalkScale(o).x), Bits(tr.LossyScale().x));
      EXPECT_EQ(Bits(WalkScale(o).y), Bits(tr.LossyScale().y));
      const Vec2 up = WalkUp(o, probe), down = WalkDown(o, probe);
      EXPECT_EQ(Bits(up.x), Bits(tr.TransformPoint(probe).x));
      EXPECT_EQ(Bits(up.y), Bits(tr.TransformPoint(probe).y));
      EXPECT_EQ(Bits(down.x), Bits(tr.InverseTransformPoint(probe).x));
      EXPECT_EQ(Bits(down.y), Bits(tr.InverseTransformPoint(probe).y));
      // The sign of a zero survives the keep as it survives the walk.
      const Vec2 negZero = WalkUp(o, {-0.0f, -0.0f});
      EXPECT_EQ(Bits(negZero.x), Bits(tr.TransformPoint({-0.0f, -0.0f}).x));
    }
  }

  AppContext ctx;
  // Must stay declared after ctx, because members are constructed in declaration order and the
  // engine is built from it.
  Engine engine{ctx};
  Tree t{};
};

TEST_P(TransformWorld, KeptValuesFollowEveryChange) {
  ExpectAllAsWalked();  // everything is kept before the change
  GetParam().change(t);
  ExpectAllAsWalked();
}

// Each entry runs on a newly built fixture, so changes do not add up from case to case.
const WorldCase kWorldChanges[] = {
    {"TopOfAChainMoved", [](Tree& t) { t.turned->GetTransform().SetLocalPosition({-4, 0.5f}); }},
    {"TopOfAChainTurned", [](Tree& t) { t.turned->GetTransform().SetLocalRotation(-75); }},
    {"TopOfAChainScaled", [](Tree& t) { t.turned->GetTransform().SetLocalScale({0.5f, -2}); }},
    {"TopOfAChainScaledToNothing", [](Tree& t) { t.turned->GetTransform().SetLocalScale({0, 1}); }},
    {"TurnTakenOff", [](Tree& t) { t.turned->GetTransform().SetLocalRotation(0); }},
    {"MiddlePlacedInTheWorld", [](Tree& t) { t.mid->GetTransform().SetPosition({10, -3}); }},
    {"MiddleTurnedInTheWorld", [](Tree& t) { t.mid->GetTransform().SetRotation(100); }},
    {"LeafMovedToAPlainChain", [](Tree& t) { t.leaf->SetParent(t.inner); }},
    {"LeafMovedToTheTop", [](Tree& t) { t.leaf->SetParent(nullptr); }},
    {"PlainChainMovedUnder", [](Tree& t) { t.plain->SetParent(t.leaf); }},
    {"PlainChainGetsAnOffset", [](Tree& t) { t.plain->GetTransform().SetLocalPosition({0.5f, 0}); }},
    {"PlainChainGetsANegativeZero", [](Tree& t) { t.inner->GetTransform().SetLocalPosition({-0.0f, 0}); }},
    {"PlainChainPlacedInTheWorld", [](Tree& t) { t.inner->GetTransform().SetPosition({4, 4}); }},
    {"LeafOfAPlainChainPlacedInTheWorld", [](Tree& t) { t.dot->GetTransform().SetPosition({-0.0f, 2}); }},
    {"TopLevelPlacedInTheWorld", [](Tree& t) { t.loose->GetTransform().SetPosition({-2, 3}); }},
    {"NegativeZerosAllTheWayUp",
     [](Tree& t) {
       // Both levels need negative zeros: -0 + -0 stays -0, while a single +0 offset on the way up
       // would turn the sum into +0.
       t.loose->GetTransform().SetLocalPosition({-0.0f, -0.0f});
       t.moon->GetTransform().SetLocalPosition({-0.0f, -0.0f});
     }},
    {"PlainChainTurned", [](Tree& t) { t.inner->GetTransform().SetLocalRotation(90); }},
    {"PlainChainScaled", [](Tree& t) { t.plain->GetTransform().SetLocalScale({3, 3}); }},
    {"OffsetTakenOffAgain",
     [](Tree& t) {
       // The read between the two moves makes Dot answer with the offset in place, so a value left
       // over from (2, 2) would show up after the return to zero.
       t.plain->GetTransform().SetLocalPosition({2, 2});
       (void)t.dot->GetTransform().Position();
       t.plain->GetTransform().SetLocalPosition({0, 0});
     }},
    {"TopMovedTwiceWithAReadBetween",
     [](Tree& t) {
       t.turned->GetTransform().SetLocalPosition({7, 7});
       (void)t.mid->GetTransform().Position();  // only part of the chain is brought up to date
       t.turned->GetTransform().SetLocalRotation(12);
     }},
    {"LeafReadThenItsParentMoved",
     [](Tree& t) {
       (void)t.tip->GetTransform().Position();
       // Mid is two levels above Tip, so the change has to reach past Leaf to an object that was
       // just read.
       t.mid->GetTransform().SetLocalPosition({1, 1});
     }},
    {"ChildMadeUnderAKeptChain",
     [](Tree& t) {
       GameObject& fresh = t.leaf->GetRoom().CreateObject("Fresh", t.tip);
       fresh.GetTransform().SetLocalPosition({1, -1});
     }},
    {"SameValuesSetAgain",
     [](Tree& t) {
       // These are the values the fixture set, so the expected results equal those of the first
       // pass.
       t.turned->GetTransform().SetLocalPosition({1, 2});
       t.turned->GetTransform().SetLocalRotation(30);
       t.turned->GetTransform().SetLocalScale({2, 3});
     }},
};

// The case name becomes the test name's suffix, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cache, TransformWorld, testing::ValuesIn(kWorldChanges),
                         [](const testing::TestParamInfo<WorldCase>& info) { return std::string(info.param.name); });

}  // namespace
