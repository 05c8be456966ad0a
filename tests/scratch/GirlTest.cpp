/*
 * Builds a small room with two companions and an avatar, then checks how a companion steps,
 * alternates walking with standing, and joins a first-prize cheer. Build fills the fixture's
 * pointers, so each test calls it before touching them. From there the tests call Move, Init or
 * GetFirstPrize directly, and advance frames to let routines, animation and physics act on the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scratch/Girl.h"
#include "scratch/Player.h"
#include "PresentationScene.h"

namespace {

// Two companions with the shipped animation, one in the room and one waiting hidden, and the
// avatar whose cheer they join.
class GirlTest : public PresentationScene {
protected:
  Girl& Add(Room& room, const char* name, bool shown) {
    GameObject& obj = room.CreateObject(name);
    obj.GetTransform().SetLocalPosition({0.0f, -4.0f});
    Girl& g = obj.AddComponent<Girl>();
    g._SpriteRenderer = &room.CreateObject("_SpriteRenderer", &obj).AddComponent<SpriteRenderer>();
    g._Rigidbody = &obj.AddComponent<Rigidbody2D>();
    g._Rigidbody->SetType(Rigidbody2D::BodyType::Kinematic);
    g._Animator = &obj.AddComponent<Animator>(Controller("girl"));
    g._Float_MoveSpeed = 0.5f;
    g._Float_MIN_X = -1.0f;
    g._Float_MAX_X = 1.0f;
    obj.SetActive(shown);
    return g;
  }
  void Build() {
    Load([this](Room& room) {
      walker = &Add(room, "Walker", true);
      waiting = &Add(room, "Waiting", false);
      GameObject& obj = room.CreateObject("Player");
      player = &obj.AddComponent<Player>();
      player->_Arr_Girl = {walker, waiting};
    });
  }
  float X(const Girl& g) { return g.GetGameObject().GetTransform().Position().x; }
  // Keeps the height given in Add, so only x changes between cases.
  void PlaceAt(Girl& g, float x) { g.GetGameObject().GetTransform().SetPosition({x, -4.0f}); }

  Girl* walker = nullptr;
  Girl* waiting = nullptr;
  Player* player = nullptr;
};

TEST_F(GirlTest, AStepTurnsRoundAtEitherTurningPointAndFacesTheWay) {
  Build();
  Frames(1);
  const struct {
    float from;
    float dir;
    bool flipped;
  } cases[] = {{1.0f, -1.0f, false}, {1.3f, -1.0f, false}, {-1.0f, 1.0f, true}, {-2.0f, 1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    walker->StopAllRoutines();  // only the step under test moves it
    // With IsMove left on, the walk animation could take steps of its own and spoil the distance
    // measured below.
    walker->_Animator->SetBool("IsMove", false);
    PlaceAt(*walker, c.from);
    walker->Move();
    Frames(1);  // the kinematic body moves on the physics step
    EXPECT_EQ(walker->GetDirection().x, c.dir);
    EXPECT_EQ(walker->_SpriteRenderer->GetGameObject().GetTransform().FlipX(), c.flipped);
    // The step is not clamped to the range: from -2.0 it lands on -1.5, still left of the -1.0
    // turning point.
    EXPECT_NEAR(X(*walker), c.from + c.dir * 0.5f, 1e-4f);
  }
}

TEST_F(GirlTest, ItWalksThreeToFiveSecondsThenStandsOneToThree) {
  Build();
  Frames(1);
  ASSERT_TRUE(walker->IsWalking());
  EXPECT_TRUE(walker->_Animator->GetBool("IsMove"));
  // Walking, its animation takes the steps.
  const float start = X(*walker);
  Frames(30);
  EXPECT_NE(X(*walker), start);
  int walked = 0;
  // The cap ends the loop if the walk never stops, and the upper bound below then fails instead of
  // the test hanging.
  while (walker->IsWalking() && walked < 400) {
    Frames(1);
    ++walked;
  }
  // Adds back the 30 frames run before counting began; the one-frame tolerance covers a change
  // that falls between frames.
  const double walking = (walked + 30) * kFrame;
  EXPECT_GE(walking, 3.0 - kFrame);
  EXPECT_LE(walking, 5.0 + kFrame);
  EXPECT_FALSE(walker->_Animator->GetBool("IsMove"));
  int stood = 0;
  const float still = X(*walker);
  while (!walker->IsWalking() && stood < 400) {
    Frames(1);
    ++stood;
  }
  EXPECT_GE(stood * kFrame, 1.0 - kFrame);
  EXPECT_LE(stood * kFrame, 3.0 + kFrame);
  // The 0.6 allows one step of 0.5 with a margin, but not two.
  EXPECT_NEAR(X(*walker), still, 0.6f) << "standing, it takes at most the step under way";
}

TEST_F(GirlTest, AFirstPrizeCheersWithTheShownCompanionsOnly) {
  Build();
  Frames(1);
  player->GetFirstPrize();
  Frames(1);
  EXPECT_TRUE(walker->_Animator->IsInState("Cheer"));
  EXPECT_FALSE(waiting->_Animator->GetBool("GetPrize")) << "a companion not in the room does not cheer";
  // Joining later, it starts its own walk.
  waiting->Init();
  Frames(1);
  // It was added hidden and the test never activates it itself.
  EXPECT_TRUE(waiting->GetGameObject().ActiveSelf());
  EXPECT_TRUE(waiting->IsWalking());
}

}  // namespace
