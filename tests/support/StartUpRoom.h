#pragma once

#include <span>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "core/MoneyControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The objects the game manager's start-up cannot do without, as the tests' rooms build them.
struct StartUpObjects {
  GameManager* gm = nullptr;
  MoneyControl* money = nullptr;
  Lottery* lottery = nullptr;
  Image* cover = nullptr;  // null when the room was built without the fade cover
};

// Creates in `room` the game manager, the wallet with its two labels and the live ticket over
// `tickets` (which must outlive the room), wired to one another; and, unless `fadeCover` is
// false, the full-screen fade cover, hidden.
inline StartUpObjects AddStartUpObjects(Room& room, std::span<LotteryInfo> tickets, bool fadeCover = true) {
  StartUpObjects o;
  o.gm = &room.CreateObject("GameManager").AddComponent<GameManager>();
  o.money = &room.CreateObject("MoneyControl").AddComponent<MoneyControl>();
  o.money->T_Money = &room.CreateObject("T_Money").AddComponent<Text>();
  o.money->T_Money_Short = &room.CreateObject("T_Money_Short").AddComponent<Text>();
  o.gm->_MoneyControl = o.money;
  o.lottery = &room.CreateObject("Lottery").AddComponent<Lottery>();
  o.lottery->_GameManager = o.gm;
  o.gm->_Lottery = o.lottery;
  o.gm->_Arr_LotteryInfo = tickets;
  if (fadeCover) {
    GameObject& cover = room.CreateObject("_Image_Cover");
    o.cover = &cover.AddComponent<Image>();
    o.gm->_Image_Cover = o.cover;
    cover.SetActive(false);
  }
  return o;
}
