#pragma once

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "events/PopUpView.h"
#include "persistence/Clock.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rooms/FriendsBuilder.h"
#include "rooms/SoundBuilder.h"
#include "rooms/UiBuilder.h"
#include "scratch/CoinAnimation.h"
#include "scratch/FeverGauge.h"
#include "scratch/MPSMeter.h"
#include "scratch/Player.h"
#include "scratch/ScratchMotion.h"
#include "tabs/TapView.h"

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
