#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "core/MoneyControl.h"
#include "support/RoomStandIns.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "support/ExampleTicket.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"

// A room with what the game manager's start-up needs (wallet, one ticket, fade cover) and a
// hook to add the objects under test. Frames are simulated, never waited for.
class ScratchTestRoom : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetService<GameServices>(&services_);
  }
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
  }

  // One ticket of `maxHp` hit points.
  void SetTicket(int maxHp) {
    tickets_ = {ExampleTicket(0, maxHp)};
  }

  // Builds the room, lets `extra` add its objects while the room is being built (their Awake
  // runs when the build ends), and runs frames `firstFrames` of `frameSeconds` each; 0 frames
  // leaves the game manager's start-up for the caller's first frame.
  void Launch(const std::function<void(Room&, GameManager&)>& extra, double frameSeconds = kFrame,
              int firstFrames = 1) {
    if (tickets_.empty()) SetTicket(1000);
    frame_ = frameSeconds;
    engine_.reset();
    engine_ = std::make_unique<Engine>(ctx_);
    engine_->Rooms().Register(0, "R", [this, extra](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_);
      gm_ = o.gm;
      money_ = o.money;
      lottery_ = o.lottery;
      if (extra) extra(room, *gm_);
      AddRoomStandIns(room, *gm_);
    });
    for (int other = 1; other < 3; ++other) engine_->Rooms().Register(other, "Other", [](Room&) {});
    engine_->LoadRoomNow(0);
    RunFrames(firstFrames);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(frame_);
  }
  int64_t Frame() { return ctx_.GetTime().FrameCount(); }
  double Now() { return ctx_.GetTime().GameTime(); }

  TempDir dir_{"scratch"};
  AppContext ctx_;
  ScriptedGameServices services_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  std::vector<LotteryInfo> tickets_;
  double frame_ = kFrame;
  GameManager* gm_ = nullptr;
  MoneyControl* money_ = nullptr;
  Lottery* lottery_ = nullptr;
};
