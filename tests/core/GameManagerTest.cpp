#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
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
#include "core/SaveManager.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ExampleTicket.h"
#include "tabs/FriendInfo.h"
#include "tabs/PartTimeInfo.h"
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
    SaveManager::Attach(*engine_);
    engine_->Rooms().Register(sceneNum, "R", [this, sceneNum](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_);
      gm_ = o.gm;
      money_ = o.money;
      lottery_ = o.lottery;
      gm_->_Int_SceneNum = sceneNum;
      gm_->_Int_MAXLeaderboradCount = 10;
      gm_->_Arr_FriendInfo = friends_;
      gm_->_Arr_PartTimeInfo = jobs_;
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
  std::vector<FriendInfo> friends_;
  std::vector<PartTimeInfo> jobs_;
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

TEST_F(GameManagerTest, CountedWritesFlushOnTheSixtiethOnceTheGameSettles) {
  Launch();
  prefs_->Flush();
  ctx_.Get<RunStatics>()._Int_SaveCount = 0;
  for (int i = 0; i < 59; ++i) gm_->SaveLotteryLevel(1, i);
  engine_->RunFrame(1.0 / 60);
  EXPECT_TRUE(prefs_->HasPendingWrites());  // 59 counted writes wait
  // The 60th asks for the flush; it runs when the operation is over, at the end of the frame.
  gm_->SaveLotteryLevel(1, 59);
  EXPECT_TRUE(prefs_->HasPendingWrites());
  gm_->SaveLotteryLevel(1, 60);  // the same operation goes on: still one flush for all of it
  engine_->RunFrame(1.0 / 60);
  EXPECT_FALSE(prefs_->HasPendingWrites());
  EXPECT_EQ(ctx_.Get<RunStatics>()._Int_SaveCount, 0);
  EXPECT_EQ(PreferenceStore::Open(dir_ / "prefs.db")->GetInt("KEY_11"), 60);
  // The count starts again: another 59 wait.
  for (int i = 0; i < 59; ++i) gm_->SaveLotteryLevel(1, i);
  engine_->RunFrame(1.0 / 60);
  EXPECT_TRUE(prefs_->HasPendingWrites());
  // An immediate write flushes at once and restarts the count too.
  gm_->SaveItem(3, true);
  EXPECT_EQ(ctx_.Get<RunStatics>()._Int_SaveCount, 0);
  EXPECT_FALSE(prefs_->HasPendingWrites());
}

TEST_F(GameManagerTest, WhatAnOperationWritesAfterItsImmediateFlushReachesTheDiskWithIt) {
  Launch();
  prefs_->Flush();
  ctx_.Get<RunStatics>()._Int_SaveCount = 0;
  // A purchase paid in gems (flushed at once) that then stores a counted level.
  gm_->AddCrystal(5);
  ASSERT_TRUE(gm_->SubCrystal(5));
  gm_->SaveFriendLevel(0, 1);
  EXPECT_TRUE(prefs_->HasPendingWrites());
  engine_->RunFrame(1.0 / 60);
  EXPECT_FALSE(prefs_->HasPendingWrites());
  EXPECT_EQ(PreferenceStore::Open(dir_ / "prefs.db")->GetInt("KEY_30"), 1);
  // A frame with no immediate flush and fewer than 60 counted writes keeps them waiting.
  gm_->SaveFriendLevel(0, 2);
  engine_->RunFrame(1.0 / 60);
  EXPECT_TRUE(prefs_->HasPendingWrites());
}

TEST_F(GameManagerTest, ACountedWriteInAFocusHandlerIsFlushedWhenTheHandlerEnds) {
  Launch();
  prefs_->Flush();
  ctx_.Get<RunStatics>()._Int_SaveCount = SaveManager::_Int_MaxSaveCount - 1;
  gm_->SaveLotteryLevel(1, 4);  // as a handler outside any frame would
  EXPECT_TRUE(prefs_->HasPendingWrites());
  engine_->SendApplicationFocus(false);
  EXPECT_FALSE(prefs_->HasPendingWrites());
  EXPECT_EQ(PreferenceStore::Open(dir_ / "prefs.db")->GetInt("KEY_11"), 4);
}

// What the start-up makes of ticket 0's stored level. Only a level that is really absent or 0
// is a first run that empties the wallet; a row that could not be read, a value of another kind
// or a level out of range never costs the player the 1.37 M saved.
TEST_F(GameManagerTest, OnlyAReallyAbsentOrZeroFirstTicketEmptiesTheWallet) {
  const struct {
    const char* name;
    const char* sql;  // how KEY_10 is written into the file; null: not at all
    int level;        // ticket 0's level after the start-up
    const char* money;
    const char* line;  // the one warning about KEY_10; null: none
  } cases[] = {
      {"absent", nullptr, 1, "0", nullptr},
      {"zero", "(0, 0, NULL, NULL)", 1, "0", nullptr},
      {"the text 8", "(2, NULL, NULL, '8')", 8, "1370000", nullptr},
      {"the float 8", "(1, 1090519040, 8.0, NULL)", 8, "1370000", nullptr},
      {"the float 8.5", "(1, 1091043328, 8.5, NULL)", 1, "1370000",
       "stored value KEY_10 is not a 32-bit integer (the float 8.5); taken as absent"},
      {"a 64-bit-ish text", "(2, NULL, NULL, '9999999999')", 1, "1370000",
       "stored value KEY_10 is not a 32-bit integer (the text \"9999999999\")"},
      {"an integer beyond 32 bits", "(0, 5000000000, NULL, NULL)", 1, "1370000",
       "stored value KEY_10 could not be read (an integer beyond 32 bits: 5000000000); taken as absent"},
      {"a kind the store does not know", "(7, 8, NULL, NULL)", 1, "1370000",
       "stored value KEY_10 could not be read (an entry of unknown kind 7)"},
      {"9 of 20", "(0, 9, NULL, NULL)", 9, "1370000", nullptr},
      {"21 of 20", "(0, 21, NULL, NULL)", 20, "1370000", "stored value KEY_10 = 21 is outside 0..20; read as 20"},
      {"INT_MIN", "(0, -2147483648, NULL, NULL)", 1, "1370000",
       "stored value KEY_10 = -2147483648 is outside 0..20; read as 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    prefs_.reset();
    ctx_.Get<RunStatics>() = RunStatics{};
    std::filesystem::remove_all(dir_ / "prefs.db");
    std::filesystem::remove_all(dir_ / "prefs.db-wal");
    std::filesystem::remove_all(dir_ / "prefs.db-shm");
    {
      auto seed = PreferenceStore::Open(dir_ / "prefs.db");
      seed->SetString(PrefKeys::Money, "1370000");
      seed->SetInt("KEY_20", 1);
      ASSERT_TRUE(seed->Flush());
    }
    if (c.sql) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &db), SQLITE_OK);
      const std::string insert =
          std::string("INSERT INTO prefs(key, kind, ival, fval, sval) VALUES('KEY_10', ") + (c.sql + 1);
      EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << insert;
      sqlite3_close(db);
    }
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    LogCapture log;
    Launch();
    EXPECT_EQ(gm_->LoadLotteryLevel(0), c.level);
    EXPECT_EQ(prefs_->GetString(PrefKeys::Money), c.money);
    EXPECT_EQ(gm_->GetMoney(), std::stod(c.money));
    EXPECT_EQ(log.Count("KEY_10", LogLevel::Warning), c.line ? 1 : 0) << log.Text();
    if (c.line) {
      EXPECT_EQ(log.Count(c.line, LogLevel::Warning), 1) << log.Text();
    }
  }
}

// Stored levels are read into their records' ranges, so a level of 2^31 - 1 neither pays a
// fortune nor makes the start-up count two billion prices.
TEST_F(GameManagerTest, LevelsBeyondTheirRecordsTopReadAtTheTopAndTheTotalSpendStaysExact) {
  FriendInfo f;
  f._Int_Index = 0;
  f._Int_MaxLevel = 50;
  f._Double_BaseMPS = 2;
  f._Double_BaseRate = 1.2;
  f._Double_CostPerMPS = 40;
  f._Int_CostPerLevel = 1;
  PartTimeInfo job;
  job._Int_MAXlevel = 100;
  job._Double_BasicCost = 10;
  friends_ = {f};
  jobs_ = {job};
  prefs_->SetInt("KEY_10", INT_MAX);
  prefs_->SetInt("KEY_11", INT_MAX);
  prefs_->SetInt("KEY_30", INT_MAX);
  prefs_->SetInt("_KEY_40", INT_MAX);
  LogCapture log;
  Launch();
  EXPECT_EQ(gm_->LoadLotteryLevel(0), 20);
  EXPECT_EQ(gm_->LoadLotteryLevel(1), 20);
  EXPECT_EQ(gm_->LoadFriendLevel(0), 50);
  EXPECT_EQ(gm_->LoadPartTimeLevel(0), 100);
  // What the progress cost: each record's prices up to its top, and no further.
  double expected = 0;
  for (LotteryInfo& t : tickets_)
    for (int k = 0; k < 20; ++k) expected += t.GetCostWithLevel(k);
  for (int k = 0; k < 50; ++k) expected += f.GetCostWithLevel(k);
  for (int k = 0; k < 100; ++k) expected += job.GetCostWithLevel(k);
  EXPECT_DOUBLE_EQ(gm_->TotalSpend(), expected);
  // The ticket played and the friend earn what their top levels earn.
  EXPECT_DOUBLE_EQ(gm_->GetTotalFriendsMPS(), f.GetMPSWithLevl(50));
  EXPECT_DOUBLE_EQ(gm_->GetTotalMPS(), tickets_[1].GetMPS(20) + f.GetMPSWithLevl(50));
  for (const char* key : {"KEY_10", "KEY_11", "KEY_30", "_KEY_40"})
    EXPECT_EQ(log.Count(std::string("stored value ") + key + " = 2147483647 is outside 0..", LogLevel::Warning), 1)
        << key << "\n" << log.Text();
}

// The wallet: an amount below 0 reads as 0, with one line, however often the wallet reloads.
TEST_F(GameManagerTest, NegativeMoneyAndGemsReadAsZeroWithOneLineEach) {
  prefs_->SetString(PrefKeys::Money, "-5");
  prefs_->SetInt(PrefKeys::Gem, INT_MIN);
  prefs_->SetInt("KEY_10", 1);
  LogCapture log;
  Launch();
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  EXPECT_EQ(gm_->GetCrystal(), 0);
  EXPECT_EQ(money_->T_Money_Short->GetText(), "0");
  money_->Load();
  EXPECT_EQ(log.Count("stored amount KEY_0 is below 0 (the text \"-5\"); reading it as 0", LogLevel::Warning), 1)
      << log.Text();
  EXPECT_EQ(log.Count("stored value _KEY_7 = -2147483648 is outside 0..2147483647; read as 0", LogLevel::Warning), 1)
      << log.Text();
  EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
  // The next change writes a sound wallet back.
  gm_->AddMoney(3);
  EXPECT_EQ(prefs_->GetString(PrefKeys::Money), "3");
  gm_->AddCrystal(INT_MAX);
  gm_->AddCrystal(INT_MAX);
  EXPECT_EQ(gm_->GetCrystal(), INT_MAX);  // held at the top, never wrapped into a debt
}

// A megabyte of text where the money should be: read as 0, said once, in a short line.
TEST_F(GameManagerTest, AMegabyteOfTextForMoneyIsQuotedShortOnce) {
  prefs_->SetString(PrefKeys::Money, std::string(1 << 20, 'x'));
  prefs_->SetInt("KEY_10", 1);
  LogCapture log;
  Launch();
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  ASSERT_EQ(log.Lines().size(), 1u) << log.Text().substr(0, 300);
  const std::string line = log.Lines()[0].text;
  EXPECT_NE(line.find("stored number KEY_0 is unreadable (the text \"" + std::string(80, 'x') + "...\" (1048576 bytes))"),
            std::string::npos)
      << line.substr(0, 300);
  EXPECT_LT(line.size(), 200u);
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
