#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/RoomTuning.h"
#include "platform/ui/RectTransform.h"
#include "scratch/FeverGauge.h"
#include "scratch/ScratchTestRoom.h"

namespace {

constexpr Color kNormal{0.0f, 1.0f, 0.5f, 1.0f};
constexpr Color kFlashA{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kFlashB{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Vec2 kBarSize{300.0f, 24.0f};

struct GaugeValues {
  int inc = 10;
  int max = 100;
  int threshold = 50;
  int dec = 1;
  int boost = 3;
};

class FeverGaugeTest : public ScratchTestRoom {
protected:
  // Builds the room with a gauge of `v` and runs `firstFrames` frames (the first one runs the
  // game manager's start-up, which starts the drain).
  void LaunchGauge(const GaugeValues& v, double frameSeconds = kFrame, int firstFrames = 1) {
    Launch(
        [this, v](Room& room, GameManager& gm) {
          GameObject& obj = room.CreateObject("FeverGauge");
          gauge_ = &obj.AddComponent<FeverGauge>();
          GameObject& bar = room.CreateObject("_Rtr_Bar", &obj);
          bar_ = &bar.AddComponent<RectTransform>();
          bar_->SetAnchors({0, 0.5f}, {0, 0.5f});
          bar_->SetPivot({0, 0.5f});
          bar_->SetSizeDelta(kBarSize);
          image_ = &bar.AddComponent<Image>();
          gauge_->_GameManager = &gm;
          gauge_->_Rtr_Bar = bar_;
          gauge_->_Image_Bar = image_;
          gauge_->_Int_IncUnit = v.inc;
          gauge_->_Int_MaxGauge = v.max;
          gauge_->_Int_Threshold = v.threshold;
          gauge_->_Int_DecUnit = v.dec;
          gauge_->_Int_DecBoostThreshold = v.boost;
          gauge_->_Arr_BarColor = {kNormal, kFlashA, kFlashB};
          gm._FeverGauge = gauge_;
        },
        frameSeconds, firstFrames);
  }

  // Which authored colour the bar shows: 0 normal, 1 and 2 the flashes, -1 none of them.
  int BarColour() const {
    const Color c = image_->GetColor();
    for (int i = 0; i < 3; ++i)
      if (c == gauge_->_Arr_BarColor[static_cast<size_t>(i)]) return i;
    return -1;
  }

  // Runs `frames` frames and returns the game times of the frames in which the drain ticked,
  // each tick taking exactly `_Int_DecUnit` off (so at most one tick per frame).
  std::vector<double> TickTimes(int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
      const int before = gauge_->GetCount();
      engine_->RunFrame(frame_);
      const int drained = before - gauge_->GetCount();
      if (drained == 0) continue;
      EXPECT_EQ(drained, gauge_->_Int_DecUnit) << "frame " << Frame();
      times.push_back(Now());
    }
    return times;
  }
  std::vector<int64_t> TickFrames(int frames) {
    std::vector<int64_t> out;
    for (int i = 0; i < frames; ++i) {
      const int before = gauge_->GetCount();
      engine_->RunFrame(frame_);
      if (gauge_->GetCount() != before) out.push_back(Frame());
    }
    return out;
  }

  // Runs frames until the drain has ticked once; false when it did not within `limit` frames.
  bool RunToNextTick(int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      const int before = gauge_->GetCount();
      engine_->RunFrame(frame_);
      if (gauge_->GetCount() != before) return true;
    }
    return false;
  }

  void Tap(int n = 1) {
    for (int i = 0; i < n; ++i) gm_->OnClickedScratchButton();
  }

  FeverGauge* gauge_ = nullptr;
  RectTransform* bar_ = nullptr;
  Image* image_ = nullptr;
};

// Checks each gap between two ticks against the wait the drain should have used: at least the
// wait, and less than one frame more; 0 stands for a wait of a single frame.
void ExpectGaps(const std::vector<double>& ticks, const std::vector<double>& waits, double frame) {
  ASSERT_GE(ticks.size(), waits.size() + 1);
  for (size_t i = 0; i < waits.size(); ++i) {
    const double gap = ticks[i + 1] - ticks[i];
    if (waits[i] == 0.0) {
      EXPECT_NEAR(gap, frame, 1e-9) << "gap " << i << " should be one frame";
    } else {
      EXPECT_GE(gap + 1e-6, waits[i]) << "gap " << i;
      EXPECT_LT(gap, waits[i] + frame + 1e-9) << "gap " << i;
    }
  }
}

// ---------------------------------------------------------------- the drain

TEST(FeverGaugeDrainWait, TenthOfASecondOverTheFactorInFloats) {
  struct Case {
    int factor;
    float wait;
    bool oneFrame;
  };
  const Case cases[] = {{1, 0.1f, false},        {2, 0.05f, false},       {3, 0.033333335f, false},
                        {4, 0.025f, false},      {5, 0.02f, false},       {6, 0.016666668f, false},
                        {7, 0.014285714f, false}, {8, 0.0125f, false},     {9, 0.011111111f, false},
                        {10, 0.01f, false},      {11, 0.009090909f, true}, {1000, 0.0001f, true}};
  for (const Case& c : cases) {
    const float w = FeverGauge::DrainWait(c.factor);
    EXPECT_FLOAT_EQ(w, c.wait) << "factor " << c.factor;
    EXPECT_EQ(w < FeverGauge::kMinDrainWait, c.oneFrame) << "factor " << c.factor;
  }
  // The limit itself is not below the limit: factor 10 still waits 0.01 s.
  EXPECT_EQ(FeverGauge::DrainWait(10), 0.01f);
}

TEST_F(FeverGaugeTest, FromRoomStartTheDrainSpeedsUpToOncePerFrame) {
  // A drain count of 0 is what a fresh room starts with; a boost threshold of 0 lets a filling
  // tap before the first frame keep it so.
  LaunchGauge({.inc = 1000, .max = 1000, .threshold = 1000, .dec = 1, .boost = 0}, kFrame, 0);
  gauge_->IncreseGauge();
  const std::vector<int64_t> ticks = TickFrames(20);
  // Waits 0.05 (3 frames), 0.0333 and 0.025 and 0.02 (2 frames each), then 0.0167 and less.
  const std::vector<int64_t> expected = {1, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(ticks, expected);
  EXPECT_EQ(gauge_->GetCount(), 1000 - static_cast<int>(expected.size()));
}

TEST_F(FeverGaugeTest, WaitsFollowTheFactorThenOneFrameAndATapSlowsThemAgain) {
  // Fine frames of 0.25 ms show every wait to within a quarter of a millisecond.
  const double frame = 1.0 / 4000;
  LaunchGauge({.inc = 100000, .max = 100000, .threshold = 100000, .dec = 1, .boost = 0}, frame, 0);
  gauge_->IncreseGauge();
  std::vector<double> ticks = TickTimes(4000);  // one second
  ASSERT_FALSE(ticks.empty());
  EXPECT_NEAR(ticks.front(), frame, 1e-12);  // the first tick runs in the start-up's frame
  ExpectGaps(ticks, {0.05, 0.1 / 3, 0.025, 0.02, 0.1 / 6, 0.1 / 7, 0.0125, 0.1 / 9, 0.01, 0, 0, 0, 0}, frame);

  // A counted tap: the tick after it starts three slow ticks of 0.1 s, then the speed-up again.
  gauge_->_Int_DecBoostThreshold = 3;
  gauge_->IncreseGauge();
  const double tapTime = Now();
  ticks = TickTimes(4000);
  ASSERT_FALSE(ticks.empty());
  EXPECT_NEAR(ticks.front() - tapTime, frame, 1e-9);  // the wait running was one frame
  ExpectGaps(ticks, {0.1, 0.1, 0.1, 0.05, 0.1 / 3, 0.025, 0.02, 0.1 / 6, 0.1 / 7, 0.0125, 0.1 / 9, 0.01, 0, 0}, frame);
}

TEST_F(FeverGaugeTest, AnEmptyGaugeStaysEmptyAndTheBarAtZeroWidth) {
  LaunchGauge({});
  RunFrames(120);
  EXPECT_EQ(gauge_->GetCount(), 0);
  EXPECT_FALSE(gauge_->GetIsFever());
  EXPECT_EQ(bar_->Size().x, 0.0f);
  EXPECT_EQ(bar_->Size().y, kBarSize.y);
  EXPECT_EQ(BarColour(), 0);
}

// ---------------------------------------------------------------- taps

TEST(FeverGaugeTappedGauge, AddsUnitAndWillWithinTheRange) {
  struct Case {
    int gauge, inc, will, max, expected;
  };
  const Case cases[] = {
      {0, 10, 0, 100, 10},          {0, 10, 7, 100, 17},   {85, 10, 0, 100, 95},
      {95, 10, 0, 100, 100},        {95, 10, 7, 100, 100}, {100, 10, 0, 100, 100},
      {INT_MAX - 1, INT_MAX, INT_MAX, 100, 100},  // no wrap-around on absurd values
      {5, -10, 0, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FeverGauge::TappedGauge(c.gauge, c.inc, c.will, c.max), c.expected)
        << c.gauge << " + " << c.inc << " + " << c.will << " within " << c.max;
}

TEST_F(FeverGaugeTest, CountedTapsAddTheUnitAndThePayingTapAddsNothing) {
  SetTicket(3);  // three taps take hit points, the fourth pays
  LaunchGauge({.inc = 7, .max = 100, .threshold = 100, .dec = 1, .boost = 3});
  ASSERT_EQ(gm_->GetWill(), 0);
  for (int tap = 1; tap <= 3; ++tap) {
    Tap();
    EXPECT_EQ(gauge_->GetCount(), 7 * tap);
  }
  const double before = gm_->GetMoney();
  Tap();
  ASSERT_GT(gm_->GetMoney(), before);  // this tap paid the ticket
  EXPECT_EQ(gauge_->GetCount(), 21);
}

TEST_F(FeverGaugeTest, BarWidthIsTheWidthAtCreationTimesTheShareOfTheCeiling) {
  LaunchGauge({.inc = 30, .max = 120, .threshold = 120, .dec = 1, .boost = 3});
  EXPECT_EQ(gauge_->MaxWidth(), kBarSize.x);
  EXPECT_EQ(gauge_->WidthPerGauge(), kBarSize.x / 120.0f);
  Tap(2);
  EXPECT_EQ(bar_->Size().x, (kBarSize.x / 120.0f) * 60.0f);
  EXPECT_EQ(bar_->Size().y, kBarSize.y);
  Tap(10);  // cut to the ceiling: the full bar
  EXPECT_EQ(gauge_->GetCount(), 120);
  EXPECT_FLOAT_EQ(bar_->Size().x, kBarSize.x);
  // A later InitGauge keeps measuring against the full width, not the bar's width of the moment.
  ASSERT_TRUE(RunToNextTick());
  gauge_->InitGauge();
  EXPECT_EQ(gauge_->WidthPerGauge(), kBarSize.x / 120.0f);
  EXPECT_EQ(bar_->Size().x, (kBarSize.x / 120.0f) * static_cast<float>(gauge_->GetCount()));
}

TEST_F(FeverGaugeTest, ATapOnAFullGaugeStillSlowsTheDrain) {
  // With no drain unit the gauge stays full while the ticks speed up to once a frame.
  LaunchGauge({.inc = 100, .max = 100, .threshold = 100, .dec = 0, .boost = 3});
  Tap();
  RunFrames(120);
  ASSERT_EQ(gauge_->GetCount(), 100);
  Tap();  // at the ceiling already
  EXPECT_EQ(gauge_->GetCount(), 100);
  gauge_->_Int_DecUnit = 1;
  const int64_t tapFrame = Frame();
  const std::vector<int64_t> ticks = TickFrames(30);
  // The running one-frame wait ends at once; then three waits of 0.1 s (6 frames each).
  ASSERT_GE(ticks.size(), 5u);
  EXPECT_EQ(ticks[0], tapFrame + 1);
  EXPECT_EQ(ticks[1], tapFrame + 7);
  EXPECT_EQ(ticks[2], tapFrame + 13);
  EXPECT_EQ(ticks[3], tapFrame + 19);
  EXPECT_EQ(ticks[4], tapFrame + 22);  // 0.05 s
}

// ---------------------------------------------------------------- fever

TEST_F(FeverGaugeTest, FeverStartsOnTheDrainTickAfterTheTapsNotOnTheTap) {
  struct Case {
    int inc;
    int taps;
    bool fever;  // after the next drain tick
  };
  // Threshold 50, drain unit 1: a gauge filled exactly to 50 drops to 49 before the test.
  const Case cases[] = {{25, 2, false}, {26, 2, true}, {30, 1, false}, {60, 1, true}, {20, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taps << " taps of " << c.inc);
    LaunchGauge({.inc = c.inc, .max = 100, .threshold = 50, .dec = 1, .boost = 3});
    Tap(c.taps);
    EXPECT_FALSE(gauge_->GetIsFever());
    EXPECT_FALSE(gm_->GetIsFever());
    EXPECT_EQ(BarColour(), 0);
    ASSERT_TRUE(RunToNextTick());
    EXPECT_EQ(gauge_->GetIsFever(), c.fever);
    EXPECT_EQ(gm_->GetIsFever(), c.fever);
    EXPECT_EQ(gauge_->GetIsOverThreshold(), c.fever);
    EXPECT_EQ(gauge_->IsRoutineRunning("FeverEffect"), c.fever);
    EXPECT_EQ(BarColour(), c.fever ? 1 : 0);
  }
}

TEST_F(FeverGaugeTest, WithoutTapsTheGaugeDrainsToZeroAndFeverEndsBelowTheThreshold) {
  LaunchGauge({.inc = 30, .max = 100, .threshold = 50, .dec = 1, .boost = 3});
  Tap(4);
  ASSERT_EQ(gauge_->GetCount(), 100);
  ASSERT_TRUE(RunToNextTick());
  bool sawFever = false;
  for (int i = 0; i < 600 && gauge_->GetCount() > 0; ++i) {
    RunFrames(1);
    const bool over = gauge_->GetCount() >= 50;
    // The switch is tested right after each drain, so the state always matches the value.
    ASSERT_EQ(gauge_->GetIsFever(), over) << "gauge " << gauge_->GetCount();
    ASSERT_EQ(gm_->GetIsFever(), over) << "gauge " << gauge_->GetCount();
    if (!over) {
      ASSERT_EQ(BarColour(), 0) << "gauge " << gauge_->GetCount();
    }
    sawFever = sawFever || over;
  }
  EXPECT_TRUE(sawFever);
  EXPECT_EQ(gauge_->GetCount(), 0);
  EXPECT_EQ(bar_->Size().x, 0.0f);
  EXPECT_FALSE(gauge_->IsRoutineRunning("FeverEffect"));
  RunFrames(60);
  EXPECT_EQ(gauge_->GetCount(), 0);
  EXPECT_FALSE(gm_->GetIsFever());
  EXPECT_EQ(BarColour(), 0);
}

TEST_F(FeverGaugeTest, TheBarFlashesBetweenTheFeverColoursAndReturnsToNormal) {
  // No drain: fever holds until the test lets the gauge go.
  LaunchGauge({.inc = 60, .max = 100, .threshold = 50, .dec = 0, .boost = 3});
  Tap();
  ASSERT_TRUE(gauge_->IsRoutineRunning("Run"));
  int frames = 0;
  while (!gauge_->GetIsFever() && frames++ < 60) RunFrames(1);
  ASSERT_TRUE(gauge_->GetIsFever());
  // 0.05 s is three frames: colour 1 from the fever's first frame, then 2, then 1 again.
  std::vector<int> colours = {BarColour()};
  for (int i = 0; i < 11; ++i) {
    RunFrames(1);
    colours.push_back(BarColour());
  }
  EXPECT_EQ(colours, (std::vector<int>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));

  gauge_->_Int_DecUnit = 100;
  ASSERT_TRUE(RunToNextTick());
  EXPECT_FALSE(gauge_->GetIsFever());
  EXPECT_FALSE(gm_->GetIsFever());
  EXPECT_EQ(BarColour(), 0);
  EXPECT_FALSE(gauge_->IsRoutineRunning("FeverEffect"));
  for (int i = 0; i < 10; ++i) {
    RunFrames(1);
    EXPECT_EQ(BarColour(), 0);
  }
}

TEST_F(FeverGaugeTest, EndFeverStopsTheFlashAtOnce) {
  LaunchGauge({.inc = 60, .max = 100, .threshold = 50, .dec = 0, .boost = 3});
  Tap();
  while (!gauge_->GetIsFever() && Frame() < 60) RunFrames(1);
  RunFrames(1);  // the flash is waiting for its next colour
  ASSERT_TRUE(gauge_->IsRoutineRunning("FeverEffect"));
  gauge_->EndFever();
  EXPECT_FALSE(gauge_->IsRoutineRunning("FeverEffect"));
  EXPECT_FALSE(gm_->GetIsFever());
  EXPECT_EQ(BarColour(), 0);
}

TEST_F(FeverGaugeTest, FeverEndingAndStartingWithinAFlashLeavesOneFlash) {
  LaunchGauge({.inc = 10, .max = 100, .threshold = 50, .dec = 1, .boost = 0});
  Tap(6);
  while (!gauge_->GetIsFever() && Frame() < 60) RunFrames(1);
  ASSERT_TRUE(gauge_->GetIsFever());
  const size_t routinesInFever = engine_->RunningRoutineCount();
  while (gauge_->GetIsFever() && Frame() < 600) RunFrames(1);
  ASSERT_FALSE(gauge_->GetIsFever());
  const int64_t endFrame = Frame();
  Tap(3);
  ASSERT_TRUE(RunToNextTick());
  ASSERT_TRUE(gauge_->GetIsFever());
  ASSERT_LT(static_cast<double>(Frame() - endFrame) * kFrame, FeverGauge::kFlashInterval);
  EXPECT_EQ(engine_->RunningRoutineCount(), routinesInFever);
  // One flash alone keeps the three-frame rhythm.
  std::vector<int> colours = {BarColour()};
  for (int i = 0; i < 8; ++i) {
    RunFrames(1);
    colours.push_back(BarColour());
  }
  EXPECT_EQ(colours, (std::vector<int>{1, 1, 1, 2, 2, 2, 1, 1, 1}));
}

TEST_F(FeverGaugeTest, InitGaugeClearsOnlyItsOwnFlagAndAFullGaugeStartsFeverAgainAtOnce) {
  LaunchGauge({.inc = 60, .max = 100, .threshold = 50, .dec = 0, .boost = 3});
  Tap();
  while (!gauge_->GetIsFever() && Frame() < 60) RunFrames(1);
  ASSERT_TRUE(gm_->GetIsFever());
  RunFrames(4);  // into the second flash colour
  ASSERT_EQ(BarColour(), 2);
  const size_t routines = engine_->RunningRoutineCount();

  // Still over the threshold: the restarted drain's first tick, run inside the call, starts
  // fever again with a fresh flash.
  gauge_->InitGauge();
  EXPECT_TRUE(gauge_->GetIsFever());
  EXPECT_TRUE(gm_->GetIsFever());
  EXPECT_EQ(BarColour(), 1);
  EXPECT_EQ(engine_->RunningRoutineCount(), routines);
  EXPECT_EQ(gauge_->GetCount(), 60);

  // Below the threshold: only the gauge's own flag is cleared; the game manager's is left to
  // the data reset that calls InitGauge.
  gauge_->DecreseGauge(20);
  gauge_->InitGauge();
  EXPECT_FALSE(gauge_->GetIsFever());
  EXPECT_TRUE(gm_->GetIsFever());
  EXPECT_EQ(BarColour(), 0);
  EXPECT_FALSE(gauge_->IsRoutineRunning("FeverEffect"));
  EXPECT_TRUE(gauge_->IsRoutineRunning("Run"));
  EXPECT_EQ(gauge_->GetCount(), 40);
  RunFrames(30);
  EXPECT_EQ(BarColour(), 0);
  EXPECT_FALSE(gauge_->GetIsFever());
}

TEST_F(FeverGaugeTest, DrainNeverGoesBelowZero) {
  LaunchGauge({.inc = 5, .max = 100, .threshold = 50, .dec = 7, .boost = 3});
  Tap();
  gauge_->DecreseGauge(3);
  EXPECT_EQ(gauge_->GetCount(), 2);
  ASSERT_TRUE(RunToNextTick());
  EXPECT_EQ(gauge_->GetCount(), 0);
  gauge_->DecreseGauge(INT_MIN);  // a nonsense negative drain neither wraps nor passes the ceiling
  EXPECT_EQ(gauge_->GetCount(), 100);
}

TEST_F(FeverGaugeTest, RoutinesDoNotTakeNewMemoryWhileNobodyTaps) {
  LaunchGauge({.inc = 30, .max = 100, .threshold = 50, .dec = 1, .boost = 3});
  Tap(4);
  RunFrames(600);  // fever, flashing, the end of fever, the drain once a frame
  Tap(4);
  const size_t taken = engine_->Pool().SystemAllocations();
  RunFrames(600);
  EXPECT_EQ(engine_->Pool().SystemAllocations(), taken);
}

// ---------------------------------------------------------------- tuning

// The checks of the section's values are the room reader's (RoomTuningTest); here each shipped
// room's values, as the gauge takes them, must make a gauge that plays.
TEST(FeverGaugeShippedTuning, EveryRoomHasAUsableGauge) {
  for (int room = 0; room < 3; ++room) {
    SCOPED_TRACE(room);
    FeverGauge gauge;
    gauge.ApplyTuning(RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", room).feverGauge);
    EXPECT_GT(gauge._Int_MaxGauge, 0);
    EXPECT_LE(gauge._Int_Threshold, gauge._Int_MaxGauge);
    EXPECT_GT(gauge._Int_IncUnit, gauge._Int_DecUnit) << "a tap must outweigh one drain tick";
    ASSERT_EQ(gauge._Arr_BarColor.size(), 3u);
    EXPECT_NE(gauge._Arr_BarColor[1], gauge._Arr_BarColor[2]) << "the flash needs two colours";
    EXPECT_NE(gauge._Arr_BarColor[0], gauge._Arr_BarColor[1]);
  }
}

}  // namespace
