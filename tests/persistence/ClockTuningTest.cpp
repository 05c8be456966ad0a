#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/RoomTuning.h"
#include "persistence/Clock.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"

namespace {
namespace fs = std::filesystem;

// A room file whose "Clock" section is `clock` (JSON text), and a clock to read it into.
class ClockTuning : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("sg_clock_tuning_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "rooms");
    engine_.Rooms().Register(0, "R", [this](Room& room) { clock_ = &room.CreateObject("Clock").AddComponent<Clock>(); });
    engine_.LoadRoomNow(0);
  }
  void TearDown() override {
    engine_.UnloadRoom();
    fs::remove_all(root_);
  }
  RoomTuning Room0(const std::string& clock) {
    std::ofstream(root_ / "rooms" / "room0.json")
        << R"({"GameManager": {"_Int_SceneNum": 0, "_Int_TaxRate": 33, "_Int_MAXLeaderboradCount": 100,)"
        << R"( "_Color_Cover": [0, 0, 0, 1]}, "BackGround": {"_Str_Path": "Sprite/BackGround/Room0_"})"
        << (clock.empty() ? "" : R"(, "Clock": )" + clock) << "}";
    return RoomTuning::Load(root_, 0);
  }
  std::string ErrorOf(const std::string& clock) {
    try {
      clock_->ApplyTuning(Room0(clock));
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  }

  fs::path root_;
  AppContext ctx_;
  Engine engine_{ctx_};
  Clock* clock_ = nullptr;
};

TEST_F(ClockTuning, TheOfflineLimitIsReadInWholeSeconds) {
  clock_->ApplyTuning(Room0(R"({"_Double_OffLineTime_MAX": 7200})"));
  EXPECT_EQ(clock_->_Double_OffLineTime_MAX, 7200.0);
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 7200);
  // Written with a fraction of zero it is still whole.
  clock_->ApplyTuning(Room0(R"({"_Double_OffLineTime_MAX": 3600.0})"));
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 3600);
}

struct BadLimit {
  const char* name;
  const char* clock;
  const char* message;
};

class ClockTuningErrors : public ClockTuning, public ::testing::WithParamInterface<BadLimit> {};

TEST_P(ClockTuningErrors, NameTheFileAndTheField) {
  const BadLimit c = GetParam();
  EXPECT_EQ(ErrorOf(c.clock), std::string("data/rooms/room0.json: ") + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ClockTuningErrors,
    ::testing::Values(BadLimit{"no_section", "", "Clock: missing section"},
                      BadLimit{"no_field", "{}", "Clock._Double_OffLineTime_MAX: missing"},
                      BadLimit{"text", R"({"_Double_OffLineTime_MAX": "8h"})",
                               "Clock._Double_OffLineTime_MAX: expected a number, not \"8h\""},
                      BadLimit{"zero", R"({"_Double_OffLineTime_MAX": 0})",
                               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, "
                               "not 0"},
                      BadLimit{"negative", R"({"_Double_OffLineTime_MAX": -60})",
                               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, "
                               "not -60"},
                      BadLimit{"fraction", R"({"_Double_OffLineTime_MAX": 28800.5})",
                               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, "
                               "not 28800.5"},
                      BadLimit{"too_long_for_a_reminder", R"({"_Double_OffLineTime_MAX": 3e9})",
                               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, "
                               "not 3000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTuning, ALimitSetByHandIsCutToWhatAReminderCanWait) {
  clock_->_Double_OffLineTime_MAX = 90.75;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 90);
  clock_->_Double_OffLineTime_MAX = 1e12;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 2147483647);
  clock_->_Double_OffLineTime_MAX = -5;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 0);
}

TEST_F(ClockTuning, EveryShippedRoomSetsALimit) {
  for (int room = 0; room < 3; ++room) {
    clock_->_Double_OffLineTime_MAX = 0;
    clock_->ApplyTuning(RoomTuning::Load(fs::path(SG_SOURCE_DIR) / "data", room));
    EXPECT_GT(clock_->GetOffLineTimeMaxSeconds(), 0) << "room " << room;
  }
}

}  // namespace
