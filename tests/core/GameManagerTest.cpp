#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "core/MoneyControl.h"
#include "core/PrefKeys.h"
#include "support/RoomStandIns.h"
#include "core/RunStatics.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ExampleTicket.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"

namespace {


class GameManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetService<GameServices>(&services_);
    tickets_ = {ExampleTicket(0, 5), ExampleTicket(1, 5)};
  }
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
  }

  // Builds a room with a game manager, a wallet and a ticket, and runs its first frame.
  void Launch(int sceneNum = 0) {
    engine_ = std::make_unique<Engine>(ctx_);
    engine_->Rooms().Register(sceneNum, "R", [this, sceneNum](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_);
      gm_ = o.gm;
      money_ = o.money;
      lottery_ = o.lottery;
      gm_->_Int_SceneNum = sceneNum;
      gm_->_Int_MAXLeaderboradCount = 10;
      o.cover->SetColor({0, 0, 0, 1});
      AddRoomStandIns(room, *gm_);
    });
    for (int other = 0; other < 3; ++other)
      if (other != sceneNum) engine_->Rooms().Register(other, "Other", [](Room&) {});
    engine_->LoadRoomNow(sceneNum);
    engine_->RunFrame(1.0 / 60);
  }

  TempDir dir_{"gm"};
  AppContext ctx_;
  ScriptedGameServices services_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  std::vector<LotteryInfo> tickets_;
  GameManager* gm_ = nullptr;
  MoneyControl* money_ = nullptr;
  Lottery* lottery_ = nullptr;
};

TEST_F(GameManagerTest, AFirstRunWritesTheDefaults) {
  Launch();
  EXPECT_EQ(prefs_->GetString(PrefKeys::Money, "x"), "0");
  EXPECT_EQ(prefs_->GetInt("KEY_10"), 1);  // ticket 0 at level 1
  EXPECT_EQ(prefs_->GetInt("KEY_20"), 1);  // item 0 owned: the tutorial was shown
  EXPECT_EQ(gm_->GetCurrentLotteryIndex(), 0);
  EXPECT_EQ(ctx_.Get<RunStatics>()._LASTSCENE, 0);
}

TEST_F(GameManagerTest, ATicketTakesItsHitPointsThenPaysTheTaxedPrize) {
  Launch();
  for (int tap = 1; tap <= 5; ++tap) {
    gm_->OnClickedScratchButton();
    EXPECT_EQ(lottery_->_Int_HP, 5 - tap);
    EXPECT_EQ(gm_->GetMoney(), 0.0);
  }
  const double prize = lottery_->GetPrize();
  const int grade = lottery_->GetGrade();
  gm_->OnClickedScratchButton();
  EXPECT_DOUBLE_EQ(gm_->GetMoney(), GameManager::TaxedPayout(prize, grade, 33, 0, false));
  EXPECT_EQ(lottery_->_Int_HP, 5);  // the next ticket is in place
  // Paid tickets are reported, once per run.
  ASSERT_FALSE(services_.Achievements().empty());
  EXPECT_EQ(services_.Achievements()[0].id, "ACH_SCRATCH_DONE");
  EXPECT_EQ(prefs_->GetInt("ACH_SCRATCH_DONE"), 1);
  const size_t reports = services_.Achievements().size();
  for (int tap = 0; tap < 6; ++tap) gm_->OnClickedScratchButton();
  EXPECT_LE(services_.Achievements().size(), reports + 3);  // only new grades can add a report
}

TEST_F(GameManagerTest, InFeverEachTapTakesTwoPoints) {
  Launch();
  gm_->StartFever();
  gm_->OnClickedScratchButton();  // 5 and 4
  gm_->OnClickedScratchButton();  // 3 and 2
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  gm_->OnClickedScratchButton();  // 1 and 0: this tap pays
  EXPECT_GT(gm_->GetMoney(), 0.0);
  EXPECT_EQ(lottery_->_Int_HP, 5);
}

TEST(GameManagerPayout, TaxAndDoubleIncome) {
  struct Case {
    double prize;
    int grade;
    int intStat;
    bool doubled;
    double paid;
  };
  const Case cases[] = {{1000, 1, 5, false, 720},  {1000, 1, 5, true, 1440}, {1000, 1, 40, false, 1070},
                        {1000, 0, 0, false, 670},  {1000, 2, 33, false, 1000}, {1000, 3, 5, false, 1000},
                        {1000, 7, 0, true, 2000}};
  for (const Case& c : cases)
    EXPECT_NEAR(GameManager::TaxedPayout(c.prize, c.grade, 33, c.intStat, c.doubled), c.paid, 1e-9)
        << c.prize << " grade " << c.grade << " int " << c.intStat;
}

TEST_F(GameManagerTest, SpendingTheExactBalanceLeavesZeroAndOneMoreIsRefused) {
  Launch();
  const double spentBefore = gm_->TotalSpend();  // what the owned first ticket cost
  gm_->AddMoney(500);
  EXPECT_TRUE(gm_->SubMoney(500));
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  EXPECT_DOUBLE_EQ(gm_->TotalSpend(), spentBefore + 500);
  gm_->AddMoney(100);
  prefs_->Flush();
  const std::string label = money_->T_Money->GetText();
  EXPECT_FALSE(gm_->SubMoney(100.01));
  EXPECT_EQ(gm_->GetMoney(), 100.0);
  EXPECT_DOUBLE_EQ(gm_->TotalSpend(), spentBefore + 500);
  EXPECT_FALSE(prefs_->HasPendingWrites());  // nothing was written
  EXPECT_EQ(money_->T_Money->GetText(), label);
}

TEST_F(GameManagerTest, TheWalletKeepsFifteenSignificantDigits) {
  Launch();
  prefs_->SetString(PrefKeys::Money, "123456789012345");
  money_->Load();
  gm_->AddMoney(0.4);
  EXPECT_EQ(gm_->GetMoney(), 123456789012345.0);
  EXPECT_EQ(prefs_->GetString(PrefKeys::Money), "123456789012345");
}

TEST_F(GameManagerTest, AnUnreadableMoneyTextReadsAsZero) {
  Launch();
  for (const char* text : {"lots", "inf", "NaN", "1e999", ""}) {
    prefs_->SetString(PrefKeys::Money, text);
    money_->Load();
    EXPECT_EQ(gm_->GetMoney(), 0.0) << text;
    EXPECT_EQ(money_->T_Money_Short->GetText(), "0") << text;
  }
}

TEST_F(GameManagerTest, CountedWritesFlushOnTheSixtieth) {
  Launch();
  prefs_->Flush();
  ctx_.Get<RunStatics>()._Int_SaveCount = 0;
  for (int i = 0; i < 59; ++i) gm_->SaveLotteryLevel(1, i);
  EXPECT_TRUE(prefs_->HasPendingWrites());
  gm_->SaveLotteryLevel(1, 59);
  EXPECT_FALSE(prefs_->HasPendingWrites());
  EXPECT_EQ(ctx_.Get<RunStatics>()._Int_SaveCount, 0);
  // An immediate write restarts the count too.
  gm_->SaveLotteryLevel(1, 1);
  gm_->SaveItem(3, true);
  EXPECT_EQ(ctx_.Get<RunStatics>()._Int_SaveCount, 0);
  EXPECT_FALSE(prefs_->HasPendingWrites());
}

TEST_F(GameManagerTest, FlagsAreTrueOnlyWhenExactlyOne) {
  Launch();
  prefs_->SetInt("KEY_25", 2);
  EXPECT_FALSE(gm_->LoadItem(5));
  prefs_->SetInt("KEY_25", 1);
  EXPECT_TRUE(gm_->LoadItem(5));
  EXPECT_EQ(gm_->LoadPartTimeLevel(-1), -1);
  gm_->SavePartTimeLevel(-1, 5);
  EXPECT_FALSE(prefs_->HasKey("_KEY_4-1"));
}

TEST_F(GameManagerTest, TheLeaderboardCountsInUnitsOfTenToTheEighteen) {
  tickets_[0]._Int_MAXLevel = 1;  // a free first ticket, so the wallet alone makes the total
  Launch();
  ASSERT_EQ(gm_->TotalSpend(), 0.0);
  prefs_->SetString(PrefKeys::Money, "1E+18");
  money_->Load();
  gm_->SetLeaderborad();
  EXPECT_TRUE(services_.Scores().empty());  // exactly 10^18 reports nothing
  prefs_->SetString(PrefKeys::Money, "2.5E+18");
  money_->Load();
  gm_->SetLeaderborad();
  ASSERT_EQ(services_.Scores().size(), 1u);
  EXPECT_EQ(services_.Scores()[0].id, "LB_TOTAL_SPEND");
  EXPECT_EQ(services_.Scores()[0].value, 2.0);
}

TEST_F(GameManagerTest, TheFirstAdditionAfterAStartReportsThenEveryTenth) {
  Launch();
  prefs_->SetString(PrefKeys::Money, "3E+18");
  money_->Load();
  gm_->AddMoney(1);
  EXPECT_EQ(services_.Scores().size(), 1u);
  for (int i = 0; i < 9; ++i) gm_->AddMoney(1);
  EXPECT_EQ(services_.Scores().size(), 1u);
  gm_->AddMoney(1);
  EXPECT_EQ(services_.Scores().size(), 2u);
}

TEST_F(GameManagerTest, AnAchievementAlreadyDoneIsNotReportedButIsRemembered) {
  prefs_->SetInt("ACH_PRIZE_1ST", 1);
  Launch();
  SocialControl::AchievementComplete(ctx_, "ACH_PRIZE_1ST");
  EXPECT_TRUE(services_.Achievements().empty());
  EXPECT_TRUE(ctx_.Get<RunStatics>().achievementDic.count("ACH_PRIZE_1ST"));
  // A failed report leaves the mark unset, and is not retried in the same run.
  services_.SetSucceed(false);
  SocialControl::AchievementComplete(ctx_, "ACH_PRIZE_2ND");
  SocialControl::AchievementComplete(ctx_, "ACH_PRIZE_2ND");
  EXPECT_EQ(services_.Achievements().size(), 1u);
  EXPECT_EQ(prefs_->GetInt("ACH_PRIZE_2ND"), 0);
}

TEST_F(GameManagerTest, ChangingToTheCurrentRoomDoesNothing) {
  Launch();
  prefs_->Flush();
  gm_->ChangeScene(0);
  engine_->RunFrame(1.0 / 60);
  EXPECT_FALSE(prefs_->HasKey(PrefKeys::LastSeenTime));
  EXPECT_FALSE(engine_->Rooms().HasPending());
}

TEST_F(GameManagerTest, RoomFadesTake51FramesEachInSinglePrecision) {
  ctx_.Get<RunStatics>()._LASTSCENE = 1;  // entered from another room: the cover fades out
  Launch();
  int frames = 1;  // the first step ran in the room's first frame
  while (gm_->IsRoutineRunning("BeginScene")) {
    engine_->RunFrame(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 52);  // 51 steps of 0.02, then the frame that sees the alpha below 0
  EXPECT_LT(gm_->_Image_Cover->GetColor().a, 0.0f);
  EXPECT_TRUE(gm_->_Image_Cover->GetGameObject().ActiveSelf());
  EXPECT_FALSE(gm_->_Image_Cover->RaycastTarget());  // the see-through cover lets taps reach the room

  gm_->ChangeScene(2);
  EXPECT_TRUE(gm_->_Image_Cover->RaycastTarget());  // but none while the room is going
  EXPECT_TRUE(prefs_->HasKey(PrefKeys::LastSeenTime));
  EXPECT_FALSE(prefs_->HasPendingWrites());
  int fadeIn = 0;
  while (engine_->Rooms().CurrentIndex() == 0 && fadeIn < 200) {
    engine_->RunFrame(1.0 / 60);
    ++fadeIn;
  }
  EXPECT_EQ(fadeIn, 51);  // the load is asked for in the 51st frame and happens at its end
}

TEST_F(GameManagerTest, TheResetWipesProgressButKeepsGemsInPlace) {
  Launch();
  prefs_->SetInt(PrefKeys::Gem, 77);
  prefs_->SetInt("KEY_11", 3);
  prefs_->SetString(PrefKeys::Money, "1234");
  prefs_->SetString(PrefKeys::LuckyCatTime, "99");
  prefs_->SetInt(PrefKeys::Bgm, 0);
  money_->Load();
  gm_->ResetData();
  EXPECT_EQ(prefs_->GetInt("KEY_11"), 0);
  EXPECT_EQ(prefs_->GetInt("KEY_10"), 1);  // the first ticket is given back at once
  EXPECT_EQ(prefs_->GetInt("KEY_20"), 1);
  EXPECT_EQ(prefs_->GetString(PrefKeys::Money), "0");
  EXPECT_EQ(prefs_->GetString(PrefKeys::LuckyCatTime), "0");
  EXPECT_EQ(prefs_->GetInt(PrefKeys::Gem), 77);
  EXPECT_EQ(prefs_->GetInt(PrefKeys::Bgm), 0);
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  EXPECT_EQ(gm_->TotalSpend(), 0.0);
  EXPECT_FALSE(prefs_->HasPendingWrites());
  EXPECT_FALSE(engine_->Rooms().HasPending());  // room 0 rebuilds in place
}

TEST_F(GameManagerTest, TheResetOutsideRoomZeroSendsThePlayerHome) {
  Launch(1);
  prefs_->SetInt("KEY_11", 3);
  gm_->ResetData();
  EXPECT_EQ(prefs_->GetInt("KEY_11"), 0);
  EXPECT_EQ(prefs_->GetInt("KEY_10"), 0);  // room 0's start-up gives it back
  // The first room of a launch never faded, so its cover is opaque and the load is asked at once.
  EXPECT_TRUE(engine_->Rooms().HasPending());
  engine_->RunFrame(1.0 / 60);
  EXPECT_EQ(engine_->Rooms().CurrentIndex(), 0);
}

}  // namespace
