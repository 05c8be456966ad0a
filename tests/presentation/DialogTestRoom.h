/*
 * Builds a small room around the game's real dialog objects so that tests can tap them and read
 * what they show. SetUp fills the context with simulated services, and Launch then makes the
 * engine and loads a room whose builder wires the game manager, dialogs and shop together. A test
 * has to call Launch before RunFrames, At or Tap, since these go through the engine. The context
 * and the room hold plain pointers to the fixture's members, so TearDown takes things apart in a
 * set order.
 */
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
#include "persistence/Clock.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DateTimeText.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "presentation/LanguageControl.h"
#include "presentation/RecordingNotifications.h"
#include "events/ShopControl.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_YorN.h"
#include "rooms/DialogBuilder.h"
#include "rooms/UiBuilder.h"
#include "scratch/SoundControl.h"
#include "support/ExampleTicket.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"

// The room's dialogs as the game builds them, over what the game manager's start-up needs
// (wallet, one ticket, fade cover, clock, wording). Taps go through hit-testing; frames and the
// device clock are simulated, never waited for.
class DialogTestRoom : public ::testing::Test {
protected:
  // A power of two, so sums of frames are exact in floating point: 16 frames make exactly one
  // second.
  static constexpr double kFrame = 1.0 / 16;

  // A small table in the two languages the font rule knows.
  static constexpr const char* kTable = R"(<table>
  <lang id="English">
    <object name="NOTI_T0">No Connection</object>
    <object name="NOTI_D0">Check your network.</object>
    <object name="NOTI_T1">Not Enough Gems</object>
    <object name="NOTI_D1">Come back with more gems.</object>
    <object name="NOTI_YN_T1">Reset?</object>
    <object name="NOTI_YN_D1">Everything goes.</object>
    <object name="NOTI_YN_T2">Quit?</object>
    <object name="NOTI_YN_D2">Leaving already?</object>
    <object name="NOTI_YN_T3">Finish now?</object>
    <object name="NOTI_YN_D3">Gems make it quick.</object>
    <object name="LNOTI_0">Your friends miss you!</object>
  </lang>
  <lang id="Korean">
    <object name="NOTI_T1">보석 부족</object>
    <object name="NOTI_D1">보석이 부족해요.</object>
    <object name="NOTI_YN_T2">종료?</object>
    <object name="NOTI_YN_D2">벌써 가요?</object>
    <object name="LNOTI_0">친구들이 기다려요!</object>
  </lang>
</table>)";

  // Leaves the engine unbuilt, so a test can still change the preferences or the clock before it
  // calls Launch.
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetHeadless(true);
    ctx_.SetShell(&shell_);
    ctx_.SetClock(&clock_);
    // A fixed start makes time-dependent results the same on every run; after Launch's one frame
    // the clock stands 1/16 s later.
    clock_.Set(*DateTimeText::ParseIsoUtc("2026-01-01T00:00:00Z"));
    ctx_.SetService<GameServices>(&services_);
    ctx_.SetService<LocalNotifications>(&notifications_);
    controllers_.Load(std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim");
    ctx_.SetService<AnimatorLibrary>(&controllers_);
  }
  void TearDown() override {
    // The room goes first, while the engine, input and preferences its objects may use still
    // exist. The engine is null when a test never called Launch.
    if (engine_) engine_->UnloadRoom();
    input_.reset();
    animation_.reset();
    engine_.reset();
    // Last, because the context handed to the engine holds a plain pointer to this store.
    prefs_.reset();
  }

  // Builds the room and runs its first frame (the game manager's start-up).
  void Launch() {
    engine_ = std::make_unique<Engine>(ctx_);
    animation_ = std::make_unique<AnimationSystem>(*engine_);
    input_ = std::make_unique<UiInput>(*engine_);
    engine_->AddHook(input_.get());
    tickets_ = {ExampleTicket(0, 1000)};
    // The builder runs inside LoadRoomNow, not here, and again on each later load of room 0, which
    // points gm_ and clockObj_ at the new room's objects. It reads tickets_ through `this`, so the
    // list is filled beforehand.
    engine_->Rooms().Register(0, "R", [this](Room& room) {
      gm_ = AddStartUpObjects(room, tickets_).gm;
      clockObj_ = &room.CreateObject("Clock").AddComponent<Clock>();
      gm_->_Clock = clockObj_;
      LanguageControl& language = room.CreateObject("LanguageControl").AddComponent<LanguageControl>();
      // The Korean half has 5 of the 11 English entries; NOTI_T0, for one, is in English only.
      language.GameAsset = kTable;
      gm_->_LanguageControl = &language;
      SoundControl& sound = room.CreateObject("SoundControl").AddComponent<SoundControl>();
      gm_->_SoundControl = &sound;
      UiBuilder ui(room);
      DialogBuilder::Build(ui, ui.Canvas("DialogCanvas", 20), *gm_, &language, sound);
      // The yes/no dialog always answers to a gem shop: here one with no entries and a panel
      // that shows nothing.
      ShopControl& shop = room.CreateObject("ShopControl").AddComponent<ShopControl>();
      shop._GameManager = gm_;
      shop.panel_Shop = &room.CreateObject("panel_Shop");
      shop.panel_Shop->SetActive(false);
      // These lookups find what DialogBuilder made above, so the shop has to be wired after the
      // dialogs are built.
      shop._NoticeView_YorN = room.Instance<NoticeView_YorN>();
      shop._NoticeView = room.Instance<NoticeView>();
      shop._NoticeView_YorN->_ShopControl = &shop;
      AddRoomStandIns(room, *gm_);
    });
    engine_->LoadRoomNow(0);
    RunFrames(1);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the frame, so code run in the frame already sees the new time. Both
      // advance by the same step and stay together.
      clock_.Advance(kFrame);
      engine_->RunFrame(kFrame);
    }
  }
  Room& GetRoom() { return *engine_->CurrentRoom(); }
  GameObject& At(const std::string& path) {
    GameObject* o = GetRoom().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  const std::string& TextAt(const std::string& path) { return At(path).GetComponent<Text>()->GetText(); }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  // Presses and releases over the middle of the object, then runs the frame that handles it.
  void Tap(const std::string& path) {
    // There may be no point to tap, which fails the test here. ASSERT_TRUE leaves only this
    // helper, so the calling test carries on.
    const auto point = UiInput::TapPointOf(At(path));
    ASSERT_TRUE(point) << path;
    // Both events are queued before the frame runs, so press and release fall within a single
    // frame.
    engine_->PushPointer({PointerEvent::Kind::Down, *point});
    engine_->PushPointer({PointerEvent::Kind::Up, *point});
    RunFrames(1);
  }

  TempDir dir_{"dialogs"};
  AppContext ctx_;
  ScriptedShell shell_;
  SimulatedClock clock_;
  ScriptedGameServices services_;
  RecordingNotifications notifications_;
  AnimatorLibrary controllers_;
  std::unique_ptr<PreferenceStore> prefs_;
  // Members are destroyed in reverse order, so the engine goes before the services and preferences
  // declared above it, even without TearDown.
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<UiInput> input_;
  std::vector<LotteryInfo> tickets_;
  // Owned by the room, not the fixture: null until Launch and not to be used once the room is
  // unloaded.
  GameManager* gm_ = nullptr;
  Clock* clockObj_ = nullptr;
};
