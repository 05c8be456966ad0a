#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scratch/FeverGauge.h"
#include "scratch/Player.h"
#include "scratch/SoundControl.h"
#include "PresentationScene.h"

namespace {

TEST(PlayerFever, OverlayScaleGrowsWithTheGaugeInWholeSteps) {
  const struct {
    int count;
    float scale;
  } cases[] = {{1000, 40}, {700, 30}, {650, 29}, {729, 30}, {730, 31}, {671, 30}, {670, 29}, {1, 7}, {999, 39}};
  // Whole-number division cuts toward zero on both sides of 700.
  for (const auto& c : cases) EXPECT_EQ(Player::FeverScale(c.count), c.scale) << c.count;
}

TEST(PlayerClass, TheFirstTwoRoomsShowTheirOwnTopClassForHigherTiers) {
  const int shown[3][8] = {{0, 1, 2, 3, 4, 5, 5, 5}, {0, 1, 2, 3, 4, 5, 6, 6}, {0, 1, 2, 3, 4, 5, 6, 7}};
  for (int room = 0; room < 3; ++room)
    for (int tier = 0; tier < 8; ++tier) EXPECT_EQ(Player::DisplayedClass(room, tier), shown[room][tier]) << room << "/" << tier;
}

// The avatar standing in a room, with its body, its overlay, a kinematic body for walking, the
// shipped avatar animation and a fanfare to play.
class PlayerTest : public PresentationScene {
protected:
  void Build(int sceneNum) {
    Load([this, sceneNum](Room& room) {
      GameObject& gmObj = room.CreateObject("GameManager");
      gmObj.SetActive(false);  // it only tells which room this is
      gm = &gmObj.AddComponent<GameManager>();
      gm->_Int_SceneNum = sceneNum;
      GameObject& soundObj = room.CreateObject("SoundControl");
      sound = &soundObj.AddComponent<SoundControl>();
      sound->_Ads_FirstPrize = &room.CreateObject("_Ads_FirstPrize", &soundObj).AddComponent<AudioSource>();
      sound->_Ads_FirstPrize->SetClip(&fanfare_);

      GameObject& obj = room.CreateObject("Player");
      obj.GetTransform().SetLocalPosition({0.0f, -4.0f});
      player = &obj.AddComponent<Player>();
      player->_SoundControl = sound;
      player->_FeverGauge = &room.CreateObject("FeverGauge").AddComponent<FeverGauge>();
      player->_PlayerSprite = &room.CreateObject("_PlayerSprite", &obj).AddComponent<SpriteRenderer>();
      player->_FeverSprite = &room.CreateObject("_FeverSprite", &obj).AddComponent<SpriteRenderer>();
      player->_Rigidbody = &obj.AddComponent<Rigidbody2D>();
      player->_Rigidbody->SetType(Rigidbody2D::BodyType::Kinematic);
      player->_Animator = &obj.AddComponent<Animator>(Controller("player"));
      player->_Arr_BasicSprite = {"Look0", "Look1", "Look2", "Look3", "Look4", "Look5", "Look6", "Look7"};
      player->_Arr_FeverSprite = {"F0", "F1", "F2"};
      player->_Float_MoveSpeed = 0.25f;
      player->_Float_Min_x = -1.0f;
      player->_Float_Max_x = 1.0f;
      player->_Int_FeverFrameCount = 2;
    });
  }
  SpriteRenderer& Body() { return *player->_PlayerSprite; }
  SpriteRenderer& Overlay() { return *player->_FeverSprite; }
  float X() { return player->GetGameObject().GetTransform().Position().x; }

  AudioClip fanfare_{"FirstPrize", 1, std::vector<float>(44100, 0.1f), false};
  GameManager* gm = nullptr;
  SoundControl* sound = nullptr;
  Player* player = nullptr;
};

TEST_F(PlayerTest, InFeverEachOverlayFrameIsHeldAndTheScaleSetWithIt) {
  Build(0);
  player->InitPlayer(0);
  std::vector<std::string> sprites;
  std::vector<float> scales;
  for (int step = 0; step < 10; ++step) {
    player->ScratchStep(1000 - 30 * step, true);
    sprites.push_back(Overlay().Sprite());
    scales.push_back(Overlay().GetGameObject().GetTransform().LocalScale().x);
  }
  EXPECT_EQ(sprites, (std::vector<std::string>{"F0", "F0", "F0", "F1", "F1", "F1", "F2", "F2", "F2", "F0"}));
  // The scale is taken when a frame comes up (gauge 1000, 910, 820, 730) and kept while it is held.
  EXPECT_EQ(scales, (std::vector<float>{40, 40, 40, 37, 37, 37, 34, 34, 34, 31}));
}

TEST_F(PlayerTest, OutsideFeverTheOverlayIsEmptyAndTheFlipBookWaitsWhereItWas) {
  Build(0);
  player->InitPlayer(0);
  std::vector<std::string> sprites;
  const struct {
    int count;
    bool fever;
  } steps[] = {{900, true}, {900, false}, {0, true}, {900, true}, {900, true}, {900, true}, {0, false}};
  for (const auto& s : steps) {
    player->ScratchStep(s.count, s.fever);
    sprites.push_back(Overlay().Sprite());
  }
  // The hold left by F0 runs out on the fever steps only, so F1 comes on the third of them.
  EXPECT_EQ(sprites, (std::vector<std::string>{"F0", "", "", "", "", "F1", ""}));
}

TEST_F(PlayerTest, TheAnimatorHearsTheGaugeEveryStep) {
  Build(0);
  player->InitPlayer(0);
  player->ScratchStep(123, false);
  EXPECT_EQ(player->_Animator->GetInteger("Count"), 123);
  // Without a gauge the routine reads an empty one.
  Frames(1);
  EXPECT_EQ(player->_Animator->GetInteger("Count"), 0);
}

TEST_F(PlayerTest, InitPlayerStandsTheAvatarFacingLeftWithItsRoomsClass) {
  const struct {
    int room, tier, shown;
  } cases[] = {{0, 7, 5}, {1, 7, 6}, {2, 7, 7}, {0, 3, 3}};
  for (const auto& c : cases) {
    Build(c.room);
    player->StartMove();
    player->_Float_Max_x = -5.0f;  // one step turns it to the left...
    player->_Float_Min_x = -6.0f;
    player->Move();
    player->_Float_Max_x = 10.0f;  // ...and from far left, one step turns it right
    player->GetGameObject().GetTransform().SetPosition({-7.0f, -4.0f});
    player->Move();
    ASSERT_TRUE(Body().GetGameObject().GetTransform().FlipX());
    player->InitPlayer(c.tier);
    EXPECT_EQ(player->_Animator->GetInteger("SpoonIndex"), c.shown) << c.room << "/" << c.tier;
    EXPECT_FALSE(player->GetIsMove());
    EXPECT_EQ(player->GetDirection(), (Vec2{-1, 0}));
    EXPECT_FALSE(Body().GetGameObject().GetTransform().FlipX());
    EXPECT_EQ(Body().GetGameObject().GetTransform().LocalPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(player->IsRoutineRunning("Scratch"));
    // The idle pose puts on the class's look on the next frame.
    Frames(1);
    EXPECT_EQ(Body().Sprite(), "Look" + std::to_string(c.shown));
  }
}

TEST_F(PlayerTest, InitPlayerRestartsTheOverlayFlipBook) {
  Build(0);
  player->InitPlayer(0);
  player->ScratchStep(900, true);
  for (int i = 0; i < 3; ++i) player->ScratchStep(900, true);
  ASSERT_EQ(Overlay().Sprite(), "F1");
  player->InitPlayer(0);
  EXPECT_EQ(player->GetGameObject().GetComponent<Player>(), player);
  player->ScratchStep(900, true);
  EXPECT_EQ(Overlay().Sprite(), "F0");
  EXPECT_EQ(player->GetGameObject().ActiveSelf(), true);
}

TEST_F(PlayerTest, WalkingTurnsRoundAtTheTurningPoints) {
  const struct {
    float x;
    bool facingRight;  // before the step
    float to;
    bool turnsRight;  // after the step
  } cases[] = {
      {0.0f, false, -0.25f, false}, {0.0f, true, 0.25f, true},  {1.0f, true, 0.75f, false},  {1.2f, true, 0.95f, false},
      {1.0f, false, 0.75f, false},  {-1.0f, false, -0.75f, true}, {-1.5f, false, -1.25f, true}, {-1.0f, true, -0.75f, true},
  };
  for (const auto& c : cases) {
    Build(0);
    player->_Rigidbody = nullptr;  // the step lands at once, so the table reads it straight away
    player->InitPlayer(0);
    Transform& t = player->GetGameObject().GetTransform();
    if (c.facingRight) {
      t.SetPosition({-2.0f, -4.0f});
      player->Move();
    }
    t.SetPosition({c.x, -4.0f});
    player->Move();
    EXPECT_FLOAT_EQ(X(), c.to) << c.x;
    EXPECT_EQ(t.Position().y, -4.0f);
    EXPECT_EQ(player->GetDirection().x, c.turnsRight ? 1.0f : -1.0f) << c.x;
    EXPECT_EQ(Body().GetGameObject().GetTransform().FlipX(), c.turnsRight) << c.x;
    EXPECT_EQ(Body().GetGameObject().GetTransform().LocalPosition(), c.turnsRight ? Player::kFlippedBodyPos : Vec2{})
        << c.x;
  }
}

TEST_F(PlayerTest, TheAnimationStandsWalksAndStandsAgain) {
  Build(2);
  player->InitPlayer(4);
  // Idle for 1.5 s (24 frames): standing still in the class's look.
  const float start = X();
  Frames(23);
  EXPECT_FALSE(player->GetIsMove());
  EXPECT_EQ(X(), start);
  EXPECT_EQ(Body().Sprite(), "Look4");
  EXPECT_TRUE(player->_Animator->IsInState("Idle"));
  Frames(1);
  EXPECT_TRUE(player->_Animator->IsInState("Walk"));
  EXPECT_TRUE(player->GetIsMove());
  // Walking for 3 s (48 frames), a quarter unit a frame: left to the turning point, then right.
  float lowest = X(), highest = X();
  bool turnedRight = false;
  for (int f = 0; f < 47; ++f) {
    Frames(1);
    lowest = std::min(lowest, X());
    highest = std::max(highest, X());
    if (player->GetDirection().x > 0) turnedRight = true;
    ASSERT_TRUE(player->GetIsMove()) << f;
  }
  EXPECT_TRUE(turnedRight);
  EXPECT_NEAR(lowest, -1.0f, 0.01f);
  EXPECT_NEAR(highest, 1.0f, 0.26f);
  EXPECT_GE(highest, 0.99f);  // it got to the right turning point too, and back
  Frames(1);
  EXPECT_FALSE(player->GetIsMove());
  EXPECT_TRUE(player->_Animator->IsInState("Idle"));
  Frames(1);
  const float stood = X();
  Frames(10);
  EXPECT_EQ(X(), stood);
}

TEST_F(PlayerTest, AFirstPrizeStopsTheWalkForACheerWithTheFanfare) {
  Build(0);
  player->InitPlayer(0);
  Frames(30);
  ASSERT_TRUE(player->GetIsMove());
  player->GetFirstPrize();
  Frames(1);
  EXPECT_TRUE(player->_Animator->IsInState("FirstPrize"));
  EXPECT_FALSE(player->GetIsMove());
  // The fanfare comes a moment into the cheer; the step taken before it still lands.
  Frames(1);
  EXPECT_TRUE(sound->_Ads_FirstPrize->IsPlaying());
  const float stood = X();
  Frames(22);
  EXPECT_EQ(X(), stood);
  EXPECT_TRUE(player->_Animator->IsInState("FirstPrize"));
  // 1.6 s of cheering, then it stands and walks on.
  Frames(3);
  EXPECT_TRUE(player->_Animator->IsInState("Idle"));
}

// --- tuning --------------------------------------------------------------------------------------

// The room reader checks the values (RoomTuningTest), a look for every class the room shows
// among them; the avatar takes every one of them.
TEST_F(PlayerTest, TuningSetsTheWalkAndTheSprites) {
  Build(0);
  PlayerTuning t;
  t._Float_MoveSpeed = 0.02f;
  t._Float_Max_x = 1.5f;
  t._Float_Min_x = -2.5f;
  t._Int_FeverFrameCount = 3;
  t._Arr_BasicSprite = {"L0", "L1", "L2", "L3", "L4", "L5"};
  t._Arr_FeverSprite = {"F0", "F1"};
  player->ApplyTuning(t);
  EXPECT_FLOAT_EQ(player->_Float_MoveSpeed, 0.02f);
  EXPECT_FLOAT_EQ(player->_Float_Max_x, 1.5f);
  EXPECT_FLOAT_EQ(player->_Float_Min_x, -2.5f);
  EXPECT_EQ(player->_Int_FeverFrameCount, 3);
  EXPECT_EQ(player->_Arr_BasicSprite, t._Arr_BasicSprite);
  EXPECT_EQ(player->_Arr_FeverSprite, (std::vector<std::string>{"F0", "F1"}));
}

}  // namespace
