/*
 * Checks how a Clock turns the offline limit from a room's tuning into whole seconds. The fixture
 * loads a room whose builder leaves its Clock in clock_, and Room0 writes an altered copy of room
 * 0 to a temporary folder and loads the tuning back from there. Tests apply that tuning, or set
 * the field directly, then read the limit.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/RoomTuning.h"
#include "persistence/Clock.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"

namespace {
namespace fs = std::filesystem;

// The shipped room 0 with its "Clock" section replaced, and a clock to take it. The checks of
// the section's values are the room reader's (RoomTuningTest); here the clock takes them.
class ClockTakesItsTuning : public ::testing::Test {
protected:
  void SetUp() override {
    // Test name and process id keep runs in parallel out of each other's folder.
    root_ = fs::temp_directory_path() /
            ("sg_clock_tuning_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "rooms");
    engine_.Rooms().Register(0, "R", [this](Room& room) { clock_ = &room.CreateObject("Clock").AddComponent<Clock>(); });
    engine_.LoadRoomNow(0);
  }
  void TearDown() override {
    engine_.UnloadRoom();
    fs::remove_all(root_);
  }
  ClockTuning Room0(const nlohmann::json& clock) {
    std::ifstream in(fs::path(SG_SOURCE_DIR) / "data" / "rooms" / "room0.json");
    nlohmann::json room = nlohmann::json::parse(in);
    // Merges key by key: shipped Clock keys that the argument does not name keep their values.
    room["Clock"].update(clock);
    // The unnamed stream closes at the end of this statement, so the file is complete before Load
    // reads it.
    std::ofstream(root_ / "rooms" / "room0.json") << room.dump();
    return RoomTuning::Load(root_, 0).clock;
  }

  fs::path root_;
  AppContext ctx_;
  Engine engine_{ctx_};
  Clock* clock_ = nullptr;
};

TEST_F(ClockTakesItsTuning, TheOfflineLimitIsReadInWholeSeconds) {
  clock_->ApplyTuning(Room0({{"_Double_OffLineTime_MAX", 7200}}));
  EXPECT_EQ(clock_->_Double_OffLineTime_MAX, 7200.0);
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 7200);
  // Written with a fraction of zero it is still whole.
  clock_->ApplyTuning(Room0({{"_Double_OffLineTime_MAX", 3600.0}}));
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 3600);
}

TEST_F(ClockTakesItsTuning, ALimitSetByHandIsCutToWhatAReminderCanWait) {
  clock_->_Double_OffLineTime_MAX = 90.75;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 90);
  // Far beyond the largest 32-bit int, so the result stops at 2147483647.
  clock_->_Double_OffLineTime_MAX = 1e12;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 2147483647);
  clock_->_Double_OffLineTime_MAX = -5;
  EXPECT_EQ(clock_->GetOffLineTimeMaxSeconds(), 0);
}

TEST_F(ClockTakesItsTuning, EveryShippedRoomSetsALimit) {
  for (int room = 0; room < 3; ++room) {
    // Cleared each round, so a limit left by the previous room cannot pass for this one's.
    clock_->_Double_OffLineTime_MAX = 0;
    clock_->ApplyTuning(RoomTuning::Load(fs::path(SG_SOURCE_DIR) / "data", room).clock);
    EXPECT_GT(clock_->GetOffLineTimeMaxSeconds(), 0) << "room " << room;
  }
}

}  // namespace
