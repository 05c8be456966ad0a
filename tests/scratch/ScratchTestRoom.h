#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/ExampleTicket.h"
#include "core/LotteryInfo.h"
#include "core/MoneyControl.h"
#include "core/RoomStandIns.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A room with what the game manager's start-up needs (wallet, one ticket, fade cover) and a
// hook to add the objects under test. Frames are simulated, never waited for.
class ScratchTestRoom : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-scratch-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetService<GameServices>(&services_);
  }
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
    std::filesystem::remove_all(dir_);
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
      gm_ = &room.CreateObject("GameManager").AddComponent<GameManager>();
      gm_->_Int_SceneNum = 0;
      money_ = &room.CreateObject("MoneyControl").AddComponent<MoneyControl>();
      money_->T_Money = &room.CreateObject("T_Money").AddComponent<Text>();
      money_->T_Money_Short = &room.CreateObject("T_Money_Short").AddComponent<Text>();
      gm_->_MoneyControl = money_;
      lottery_ = &room.CreateObject("Lottery").AddComponent<Lottery>();
      lottery_->_GameManager = gm_;
      gm_->_Lottery = lottery_;
      gm_->_Arr_LotteryInfo = tickets_;
      GameObject& cover = room.CreateObject("_Image_Cover");
      gm_->_Image_Cover = &cover.AddComponent<Image>();
      cover.SetActive(false);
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

  std::filesystem::path dir_;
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
