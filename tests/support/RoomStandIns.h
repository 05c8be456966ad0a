#pragma once

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "events/PopUpView.h"
#include "persistence/Clock.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "rooms/FriendsBuilder.h"
#include "rooms/SoundBuilder.h"
#include "events/TaskControl.h"
#include "events/TaskView.h"
#include "events/TutorialView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerReader.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "presentation/LanguageControl.h"
#include "rooms/UiBuilder.h"
#include "scratch/BuffManager.h"
#include "scratch/CoinAnimation.h"
#include "scratch/FeverGauge.h"
#include "scratch/MPSMeter.h"
#include "scratch/Player.h"
#include "scratch/ScratchMotion.h"
#include "tabs/TapView.h"

// The task panel's and the tutorial's animators with their parameters and nothing to play,
// made once per run of the application: a test room has no animation library.
struct StandInAnimations {
  static constexpr std::string_view kLanguageTable = "<texts><lang id=\"English\"></lang></texts>";
  AnimatorController taskView = AnimatorControllerReader::Read(
      R"({"parameters": [{"name": "Show", "kind": "trigger"}, {"name": "Exit", "kind": "trigger"},
                         {"name": "Complete", "kind": "trigger"}, {"name": "Hide", "kind": "trigger"}],
          "states": [{"name": "Idle", "length": 1.0, "loop": true, "tracks": []}], "transitions": []})",
      "task_view", "stand-in");
  AnimatorController tutorial = AnimatorControllerReader::Read(
      R"({"parameters": [{"name": "Index", "kind": "int", "default": 0}],
          "states": [{"name": "Page", "length": 1.0, "loop": true, "tracks": []}], "transitions": []})",
      "tutorial", "stand-in");
};

// A whole room always gives its game manager and ticket the controllers they rely on. A test
// room that builds only the parts under test calls this last: every one of those references
// still empty gets a plain controller of its kind that shows nothing (the sound gets its
// sources, as the room's own sound builder makes them), so the parts under test run as they
// do in the game.
inline void AddRoomStandIns(Room& room, GameManager& gm) {
  if (!gm._SoundControl) SoundBuilder::Build(room, gm);
  if (!gm._Clock) gm._Clock = &room.CreateObject("Clock").AddComponent<Clock>();
  if (!gm._PopUpView) {
    gm._PopUpView = &room.CreateObject("PopUpView").AddComponent<PopUpView>();
    gm._PopUpView->_GameManager = &gm;
    gm._PopUpView->GetGameObject().SetActive(false);
  }
  if (!gm._TapView) {
    gm._TapView = &room.CreateObject("TapView").AddComponent<TapView>();
    gm._TapView->_GameManager = &gm;
  }
  if (!gm._FeverGauge) {
    gm._FeverGauge = &room.CreateObject("FeverGauge").AddComponent<FeverGauge>();
    gm._FeverGauge->_GameManager = &gm;
  }
  if (!gm._MPSMeter) {
    gm._MPSMeter = &room.CreateObject("MPSMeter").AddComponent<MPSMeter>();
    gm._MPSMeter->_GameManager = &gm;
  }
  if (!gm._ScratchMotion) {
    GameObject& layer = room.CreateObject("ScratchMotion");
    layer.AddComponent<RectTransform>();
    gm._ScratchMotion = &layer.AddComponent<ScratchMotion>();
  }
  if (!gm._Player) {
    gm._Player = &room.CreateObject("Player").AddComponent<Player>();
    gm._Player->_SoundControl = gm._SoundControl;
    gm._Player->_FeverGauge = gm._FeverGauge;
  }
  if (!gm._CoinAnimation) {
    gm._CoinAnimation = &room.CreateObject("CoinAnimation").AddComponent<CoinAnimation>();
    gm._CoinAnimation->_GameManager = &gm;
  }
  if (gm._Arr_Friends.empty()) {
    UiBuilder ui(room);
    FriendsBuilder::Build(ui, ui.Canvas("FriendCanvas"), gm);
  }
  // The task panel and the tutorial as plain objects, off the canvas: nothing of them takes a tap.
  if (!gm._TaskControl || !gm._TutorialView) {
    const StandInAnimations& anims = room.GetEngine().Context().Get<StandInAnimations>();
    auto label = [&room](const char* name) { return &room.CreateObject(name).AddComponent<Text>(); };
    if (!gm._TaskControl) {
      TaskControl& control = room.CreateObject("TaskControl").AddComponent<TaskControl>();
      GameObject& obj = room.CreateObject("TaskView");
      TaskView& view = obj.AddComponent<TaskView>();
      view._Animator = &obj.AddComponent<Animator>(&anims.taskView);
      view._GameManager = &gm;
      view._TaskControl = &control;
      view._Text_Title = label("_Text_Title");
      view._Text_Count = label("_Text_Count");
      view._Text_Reward = label("_Text_Reward");
      view._Image_RewardIcon = &room.CreateObject("_Image_RewardIcon").AddComponent<Image>();
      view._Btn_Reward = &room.CreateObject("_Btn_Reward").AddComponent<Button>();
      control._GameManager = &gm;
      control._TaskView = &view;
      gm._TaskControl = &control;
    }
    if (!gm._TutorialView) {
      LanguageControl* language = gm._LanguageControl;
      if (!language) {
        GameObject& obj = room.CreateObject("TutorialLanguage");
        obj.SetActive(false);  // wakes with its table set
        language = &obj.AddComponent<LanguageControl>();
        language->GameAsset = StandInAnimations::kLanguageTable;
        obj.SetActive(true);
      }
      GameObject& obj = room.CreateObject("TutorialView");
      TutorialView& view = obj.AddComponent<TutorialView>();
      view._Animator = &obj.AddComponent<Animator>(&anims.tutorial);
      view._LanguageControl = language;
      view._Text_Tutorial = label("_Text_Tutorial");
      view._Btn_Next = &room.CreateObject("_Btn_Next").AddComponent<Button>();
      obj.SetActive(false);
      gm._TutorialView = &view;
    }
  }
  // The bonuses with no icons to show: none runs until a test awards one.
  if (!gm._BufManager) {
    gm._BufManager = &room.CreateObject("BuffManager").AddComponent<BuffManager>();
    gm._BufManager->_GameManager = &gm;
  }
  if (!gm._RotatingPlateView) {
    gm._RotatingPlateView = &room.CreateObject("RotatingPlateView");
    gm._RotatingPlateView->SetActive(false);
  }
  if (!gm._Image_Cover) {
    GameObject& cover = room.CreateObject("_Image_Cover");
    gm._Image_Cover = &cover.AddComponent<Image>();
    cover.SetActive(false);
  }
  if (Lottery* lottery = gm._Lottery) {
    if (!lottery->_GameManager) lottery->_GameManager = &gm;
    if (!lottery->_ScratchMotion) lottery->_ScratchMotion = gm._ScratchMotion;
  }
}
