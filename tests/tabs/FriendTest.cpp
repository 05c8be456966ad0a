#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "rooms/FriendsBuilder.h"
#include "rooms/UiBuilder.h"
#include "support/ExampleTicket.h"
#include "support/RoomStandIns.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"
#include "tabs/Friend.h"
#include "tabs/FriendInfo.h"

namespace {

// --- which cycles are fever cycles ---

TEST(FriendFever, ThresholdIsTheChancePlusATwentiethOfMoodCutTowardZero) {
  struct Case {
    int chance, mood, threshold;
  } cases[] = {
      {0, 20, 1},    // 20 x 0.05 is exactly 1 in single precision
      {0, 19, 0},    // 0.95 cuts to 0
      {50, 0, 50},
      {50, 39, 51},  // 1.95 cuts to 1
      {50, 40, 52},
      {0, 60, 3},    // 60 x 0.05f rounds to exactly 3, never to a hair below
      {10, -30, 9},  // a negative Mood cuts toward zero too: -1.5 to -1
  };
  for (const Case& c : cases) EXPECT_EQ(Friend::FeverThreshold(c.chance, c.mood), c.threshold) << c.chance << ", " << c.mood;
}

TEST(FriendFever, NoChanceAndTwentyMoodStillGivesAFeverCycleOnTheLowestDraw) {
  EXPECT_TRUE(Friend::IsFeverCycle(0, 0, 20));
  EXPECT_FALSE(Friend::IsFeverCycle(1, 0, 20));
  EXPECT_FALSE(Friend::IsFeverCycle(0, 0, 0));
}

TEST(FriendFever, AThresholdOfAThousandOrMoreMakesEveryCycleAFeverCycle) {
  for (const int chance : {1000, 999 /* + 20 Mood */, 5000}) {
    const int mood = chance == 999 ? 20 : 0;
    for (int r = 0; r < 1000; ++r) ASSERT_TRUE(Friend::IsFeverCycle(r, chance, mood)) << chance << " r=" << r;
  }
  // Just under: the top draw is a normal cycle.
  EXPECT_FALSE(Friend::IsFeverCycle(999, 999, 0));
}

// --- binding records to the actor ---

FriendInfo Record(int index, int cls, double work) {
  FriendInfo f;
  f._Int_Index = index;
  f._Int_Type = 0;
  f._Int_Class = cls;
  f._Int_MaxLevel = 50;
  f._Str_Name = "F" + std::to_string(index);
  f._Double_BaseMPS = 10.0 * (index + 1);
  f._Double_BaseRate = 2.0;
  f._Double_WorkDuration = work;
  f._Double_CostPerMPS = 10;
  f._Int_CostPerLevel = 1;
  f._Int_FeverChance = 0;  // no fever: every cycle takes the whole work duration
  f._Srite_Basic = "Sprite/Friend/Friend_" + std::to_string(index);
  return f;
}

// A room with the game manager's start-up objects, the room's four friend actors as the game
// builds them and the shipped animations, so a payout runs its animation and label for real.
class FriendActor : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetService<GameServices>(&services_);
    controllers_.Load(std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim");
    ctx_.SetService(&controllers_);
    tickets_ = {ExampleTicket(0, 1000)};
    // Two classes of type 0, and a second record of the first class.
    records_ = {Record(0, 0, 4.0), Record(1, 0, 3.0), Record(2, 1, 2.0)};
    engine_ = std::make_unique<Engine>(ctx_);
    animation_ = std::make_unique<AnimationSystem>(*engine_);
    engine_->Rooms().Register(0, "R", [this](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_);
      gm_ = o.gm;
      UiBuilder ui(room);
      FriendsBuilder::Build(ui, ui.Canvas("Canvas"), *gm_);
      AddRoomStandIns(room, *gm_);
    });
    for (int other = 1; other < 3; ++other) engine_->Rooms().Register(other, "Other", [](Room&) {});
    engine_->LoadRoomNow(0);
    Frames(1);
    actor_ = gm_->_Arr_Friends.at(0);
  }
  void TearDown() override {
    engine_->UnloadRoom();
    animation_.reset();
    engine_.reset();
    prefs_.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void SetLevel(const FriendInfo& f, int level) { prefs_->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, f._Int_Index), level); }
  double Money() const { return gm_->GetMoney(); }
  bool Shown() const { return actor_->_SpriteRenderer->GetGameObject().ActiveSelf(); }

  TempDir dir_{"friend"};
  AppContext ctx_;
  ScriptedGameServices services_;
  std::unique_ptr<PreferenceStore> prefs_;
  AnimatorLibrary controllers_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AnimationSystem> animation_;
  std::vector<LotteryInfo> tickets_;
  std::vector<FriendInfo> records_;
  GameManager* gm_ = nullptr;
  Friend* actor_ = nullptr;
};

TEST_F(FriendActor, ACycleWorksThenPaysItsIncomeOnceTheLabelHasGone) {
  SetLevel(records_[0], 3);
  actor_->InitWithInfo(&records_[0]);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(actor_->_SpriteRenderer->Sprite(), "Sprite/Friend/Friend_0");
  EXPECT_DOUBLE_EQ(actor_->GetMPS(), 10.0 * 4);  // 10 x 2^(3 - 1)
  EXPECT_DOUBLE_EQ(actor_->GetIncome(), 40.0 * 4.0);
  Seconds(3.9);
  EXPECT_EQ(Money(), 0.0) << "paid before the work was done";
  EXPECT_FALSE(actor_->_IstAnimating);
  Seconds(0.3);
  EXPECT_TRUE(actor_->_IstAnimating) << "the payout animation did not start after the work duration";
  EXPECT_EQ(actor_->_Text_Income->GetText(), "+ 160");
  EXPECT_EQ(Money(), 0.0) << "paid before the label animation ended";
  Seconds(1.0);
  EXPECT_FALSE(actor_->_IstAnimating);
  EXPECT_FALSE(actor_->_Text_Income->GetGameObject().ActiveSelf());
  EXPECT_DOUBLE_EQ(Money(), 160.0);
}

TEST_F(FriendActor, ALowerClassLeavesTheHigherOneInPlace) {
  SetLevel(records_[2], 2);
  SetLevel(records_[0], 7);
  actor_->InitWithInfo(&records_[2]);
  actor_->InitWithInfo(&records_[0]);
  EXPECT_EQ(actor_->_Info, &records_[2]);
  EXPECT_EQ(actor_->_Int_Class, 1);
  EXPECT_EQ(actor_->GetLevel(), 2);
  EXPECT_EQ(actor_->_SpriteRenderer->Sprite(), "Sprite/Friend/Friend_2");
}

TEST_F(FriendActor, TheRecordAlreadyBoundOnlyRefreshesItsLevelAndKeepsItsCycle) {
  SetLevel(records_[0], 1);
  actor_->InitWithInfo(&records_[0]);
  Seconds(3.0);
  SetLevel(records_[0], 2);
  actor_->InitWithInfo(&records_[0]);
  EXPECT_EQ(actor_->GetLevel(), 2);
  EXPECT_DOUBLE_EQ(actor_->GetMPS(), 20.0);
  // Restarted, the cycle would pay only 4 s and a label from now; kept, it pays within 2 s,
  // and at the new level.
  Seconds(2.0);
  EXPECT_DOUBLE_EQ(Money(), 80.0);
}

TEST_F(FriendActor, AnotherRecordOfTheSameClassTakesOverAndTheCycleUnderWayIsDroppedUnpaid) {
  SetLevel(records_[0], 1);
  SetLevel(records_[1], 1);
  actor_->InitWithInfo(&records_[0]);
  Seconds(4.1);
  ASSERT_TRUE(actor_->_IstAnimating) << "the first friend should be showing its payout";
  actor_->InitWithInfo(&records_[1]);
  EXPECT_EQ(actor_->_Info, &records_[1]);
  EXPECT_FALSE(actor_->_IstAnimating);
  Seconds(2.9);
  EXPECT_EQ(Money(), 0.0) << "the dropped cycle was paid";
  // The new friend's own cycle: 3 s of work, then its label.
  Seconds(1.2);
  EXPECT_DOUBLE_EQ(Money(), 20.0 * 3.0);
}

TEST_F(FriendActor, EmptiedTheActorHidesAndStopsEarning) {
  SetLevel(records_[0], 1);
  actor_->InitWithInfo(&records_[0]);
  Seconds(4.1);
  actor_->InitWithInfo(nullptr);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(actor_->_Int_Class, -1);
  EXPECT_EQ(actor_->GetLevel(), 0);
  EXPECT_EQ(gm_->GetTotalFriendsMPS(), 0.0);
  Seconds(10.0);
  EXPECT_EQ(Money(), 0.0);
  // Empty, a lower class binds again.
  actor_->InitWithInfo(&records_[0]);
  EXPECT_EQ(actor_->_Info, &records_[0]);
}

}  // namespace
