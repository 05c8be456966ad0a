#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/RoomTuning.h"
#include "core/Util.h"
#include "scratch/MPSMeter.h"
#include "scratch/ScratchTestRoom.h"

namespace {

class MPSMeterTest : public ScratchTestRoom {
protected:
  // A meter refreshing every 0.5 s (30 frames) with entries living 10 s; the game manager's
  // start-up in the first frame starts it, so refreshes fall on frames 1, 31, 61, ...
  void LaunchMeter(float lifeTime = 10.0f, float refresh = 0.5f) {
    Launch([this, lifeTime, refresh](Room& room, GameManager& gm) {
      GameObject& obj = room.CreateObject("MPSMeter");
      meter_ = &obj.AddComponent<MPSMeter>();
      meter_->_GameManager = &gm;
      meter_->_Text_CurrentMPS = &room.CreateObject("_Text_CurrentMPS", &obj).AddComponent<Text>();
      meter_->_Text_TAX = &room.CreateObject("_Text_TAX", &obj).AddComponent<Text>();
      meter_->_Float_MaxLifeTime = lifeTime;
      meter_->_Float_RefreshTime = refresh;
      gm._MPSMeter = meter_;
    });
  }
  const std::string& Shown() const { return meter_->_Text_CurrentMPS->GetText(); }

  MPSMeter* meter_ = nullptr;
};

TEST_F(MPSMeterTest, AnEmptyLogShowsZeroAndTheTaxOfTheBase) {
  LaunchMeter();
  EXPECT_EQ(Shown(), Util::GetMoenyString(0));
  EXPECT_EQ(Shown(), "0");
  EXPECT_EQ(meter_->_Text_TAX->GetText(), "TAX : 33%");
  EXPECT_EQ(meter_->GetAvgMps(), 0.0);
  RunFrames(90);
  EXPECT_EQ(Shown(), "0");
}

TEST_F(MPSMeterTest, OneAmountCountsInFullForASecondThenByItsAgeUntilItExpires) {
  LaunchMeter();
  gm_->AddMoney(100);  // credited at the game time of frame 1, a refresh frame
  EXPECT_DOUBLE_EQ(meter_->GetAvgMps(), 100.0);
  struct Step {
    int frames;  // since the credit; each a refresh frame
    double figure;
    const char* shown;
  };
  const Step steps[] = {
      {30, 100.0, "100"},        // 0.5 s: under a second counts in full
      {45, 100.0, "100"},        // 0.75 s (the label still shows the refresh at 0.5 s)
      {60, 100.0, "100"},        // 1 s: 100 / 1
      {120, 50.0, "50"},         // 2 s
      {240, 25.0, "25"},         // 4 s
      {300, 20.0, "20"},         // 5 s
      {570, 100.0 / 9.5, "10.53"},  // 9.5 s, the last refresh before it expires
      {630, 0.0, "0"},           // 10.5 s: past its lifetime, gone
  };
  int done = 0;
  for (const Step& s : steps) {
    RunFrames(s.frames - done);
    done = s.frames;
    EXPECT_EQ(Shown(), s.shown) << s.frames << " frames after";
    EXPECT_NEAR(meter_->GetAvgMps(), s.figure, 1e-4) << s.frames << " frames after";
  }
  EXPECT_TRUE(meter_->GetMPSInfo().empty());
}

TEST_F(MPSMeterTest, TheLabelWaitsForTheNextRefresh) {
  LaunchMeter();
  RunFrames(9);  // frame 10, between two refreshes
  gm_->AddMoney(100);
  EXPECT_EQ(Shown(), "0");
  RunFrames(20);  // frame 30
  EXPECT_EQ(Shown(), "0");
  RunFrames(1);  // frame 31 refreshes
  EXPECT_EQ(Shown(), "100");
}

TEST_F(MPSMeterTest, AmountsOfOneMomentAllCountInFullDuringTheirFirstSecond) {
  LaunchMeter();
  gm_->AddMoney(100);
  gm_->AddMoney(30);
  RunFrames(30);
  EXPECT_EQ(Shown(), "130");
  RunFrames(90);  // 2 s
  EXPECT_NEAR(meter_->GetAvgMps(), 65.0, 1e-4);
  // A newer amount beside an older one: each is weighted by its own age.
  gm_->AddMoney(40);
  RunFrames(60);  // 3 s and 1 s
  EXPECT_NEAR(meter_->GetAvgMps(), 130.0 / 3.0 + 40.0, 1e-4);
}

TEST_F(MPSMeterTest, TheFigureIsNeverBelowZero) {
  LaunchMeter();
  // Nothing credits a negative amount today; should one arrive, the meter still shows 0.
  meter_->AddMPSInfo(-50);
  meter_->AddMPSInfo(20);
  EXPECT_EQ(meter_->GetAvgMps(), 0.0);
  RunFrames(30);
  EXPECT_EQ(Shown(), "0");
}

TEST_F(MPSMeterTest, OnlyExpiredEntriesLeaveTheLog) {
  LaunchMeter(3.0f);
  gm_->AddMoney(1);
  RunFrames(60);
  gm_->AddMoney(2);
  RunFrames(60);
  gm_->AddMoney(4);
  RunFrames(90);  // ages 3.5, 2.5, 1.5
  EXPECT_NEAR(meter_->GetAvgMps(), 2.0 / 2.5 + 4.0 / 1.5, 1e-5);
  ASSERT_EQ(meter_->GetMPSInfo().size(), 2u);
  EXPECT_EQ(meter_->GetMPSInfo()[0]._Double_Moeny, 2.0);  // oldest first
  EXPECT_EQ(meter_->GetMPSInfo()[1]._Double_Moeny, 4.0);
}

TEST_F(MPSMeterTest, EveryCreditOfTheWalletIsLoggedAtItsGameTime) {
  SetTicket(1);  // the second tap pays
  LaunchMeter();
  gm_->OnClickedScratchButton();
  EXPECT_TRUE(meter_->GetMPSInfo().empty());  // a tap that only scratches earns nothing
  const double before = gm_->GetMoney();
  gm_->OnClickedScratchButton();
  gm_->GetGoldBag(5);
  ASSERT_EQ(meter_->GetMPSInfo().size(), 2u);
  EXPECT_DOUBLE_EQ(meter_->GetMPSInfo()[0]._Double_Moeny, gm_->GetMoney() - before - 5);
  EXPECT_EQ(meter_->GetMPSInfo()[1]._Double_Moeny, 5.0);
  EXPECT_EQ(meter_->GetMPSInfo()[1]._Float_Time, static_cast<float>(Now()));
}

TEST_F(MPSMeterTest, TimeInTheBackgroundDoesNotAgeTheLog) {
  LaunchMeter();
  gm_->AddMoney(100);
  engine_->SendApplicationPause(true);
  for (int i = 0; i < 720; ++i) engine_->RunFrame(kFrame);  // twelve seconds away
  engine_->SendApplicationPause(false);
  RunFrames(120);
  // Two seconds of play old, though fourteen seconds have passed on the wall.
  EXPECT_EQ(Shown(), "50");
  // An amount credited after the break is stamped with the game time too.
  gm_->AddMoney(60);
  RunFrames(120);
  EXPECT_NEAR(meter_->GetAvgMps(), 100.0 / 4 + 60.0 / 2, 1e-4);
}

TEST(MPSMeterTax, IsTheMetersBaseLessTheIntStat) {
  struct Case {
    int intStat;
    const char* text;
  };
  const Case cases[] = {{0, "TAX : 33%"}, {2, "TAX : 31%"}, {33, "TAX : 0%"}, {40, "TAX : -7%"},
                        {100, "TAX : -67%"}, {INT_MAX, "TAX : -2147483614%"}};
  for (const Case& c : cases) EXPECT_EQ(MPSMeter::TaxText(c.intStat), c.text) << "Int " << c.intStat;
}

TEST_F(MPSMeterTest, TheTaxLabelIgnoresThePayoutsAuthoredRate) {
  LaunchMeter();
  gm_->_Int_TaxRate = 50;
  RunFrames(30);
  EXPECT_EQ(meter_->_Text_TAX->GetText(), "TAX : 33%");
}

TEST_F(MPSMeterTest, InitAgainEmptiesTheLogAndKeepsOneRefresh) {
  LaunchMeter();
  for (int i = 0; i < 300; ++i) gm_->AddMoney(1);
  RunFrames(30);
  ASSERT_EQ(Shown(), "300");
  const size_t routines = engine_->RunningRoutineCount();
  const size_t capacity = meter_->GetMPSInfo().capacity();
  meter_->Init();  // as the data reset does
  EXPECT_EQ(Shown(), "0");
  EXPECT_TRUE(meter_->GetMPSInfo().empty());
  EXPECT_EQ(meter_->GetMPSInfo().capacity(), capacity);
  EXPECT_EQ(engine_->RunningRoutineCount(), routines);
  gm_->AddMoney(7);
  RunFrames(30);
  EXPECT_EQ(Shown(), "7");
}

TEST_F(MPSMeterTest, FramesWithoutCreditsReuseTheLogsStorage) {
  LaunchMeter(2.0f);
  // Friends' income and prizes for a while, then a quiet stretch in which every entry expires.
  for (int second = 0; second < 3; ++second) {
    for (int i = 0; i < 100; ++i) gm_->AddMoney(1);
    RunFrames(60);
  }
  const MPSInfo* storage = meter_->GetMPSInfo().data();
  const size_t capacity = meter_->GetMPSInfo().capacity();
  const size_t taken = engine_->Pool().SystemAllocations();
  RunFrames(600);
  EXPECT_TRUE(meter_->GetMPSInfo().empty());
  EXPECT_EQ(meter_->GetMPSInfo().data(), storage);
  EXPECT_EQ(meter_->GetMPSInfo().capacity(), capacity);
  EXPECT_EQ(engine_->Pool().SystemAllocations(), taken);
  // Credits after the quiet stretch land in the same storage.
  for (int i = 0; i < 100; ++i) gm_->AddMoney(1);
  EXPECT_EQ(meter_->GetMPSInfo().data(), storage);
}

// ---------------------------------------------------------------- tuning

// The checks of the section's values are the room reader's (RoomTuningTest).
TEST(MPSMeterShippedTuning, EveryRoomHasAMeter) {
  for (int room = 0; room < 3; ++room) {
    MPSMeter meter;
    meter.ApplyTuning(RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", room).mpsMeter);
    // Long enough to show an amount four seconds on, refreshed more often than that.
    EXPECT_GT(meter._Float_MaxLifeTime, 4.0f);
    EXPECT_LT(meter._Float_RefreshTime, meter._Float_MaxLifeTime);
  }
}

}  // namespace
