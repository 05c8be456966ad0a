#pragma once

#include "core/LotteryInfo.h"

// The worked ticket the tests share: weights 1, 10, 100, 889 on a prize unit of 10, twenty
// levels, prizes growing by half the base per level.
inline LotteryInfo ExampleTicket(int index, int maxHp) {
  LotteryInfo t;
  t._Int_LotteryIndex = index;
  t._Int_LotteryType = 0;
  t._Int_RequireItemIndex = -1;
  t._Int_MAXHP = maxHp;
  t._Arr_probabilty = {1, 10, 100, 889};
  t._Int_MAXRequiredCount = 10;
  t._Int_MAXLevel = 20;
  t._Int_CostIncFactor = 5;
  t._Double_BasicPrize = 10;
  t._Double_IncreaseRate = 0.5;
  t._Arr_SlotSprite = {"a", "b"};
  t._Sprite_WinSlot = "win";
  return t;
}
