/*
 * Creates the room's game manager, fills it from the shared records and the room's tuning, and
 * gives it a clock on an object of its own. The background, the items and the friends are attached
 * afterwards by GameRoomBuilder and the builders it calls.
 */
#include "rooms/GameManagerBuilder.h"

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "persistence/Clock.h"
#include "platform/runtime/Room.h"

GameManager& GameManagerBuilder::Build(Room& room, GameRecords& records, const RoomTuning& tuning,
                                       LanguageControl& language) {
  GameObject& gmObj = room.CreateObject("GameManager");
  GameManager& gm = gmObj.AddComponent<GameManager>();
  gm._Int_SceneNum = tuning._Int_SceneNum;
  gm._Int_TaxRate = tuning._Int_TaxRate;
  gm._Int_MAXLeaderboradCount = tuning._Int_MAXLeaderboradCount;
  // ItemsBuilder reads the item list from the manager, so these assignments must come before it
  // runs.
  gm._Arr_LotteryInfo = records._Arr_LotteryInfo;
  gm._Arr_ItemInfo = records._Arr_ItemInfo;
  gm._Arr_FriendInfo = records._Arr_FriendInfo;
  gm._Arr_PartTimeInfo = records._Arr_PartTimeInfo;
  gm._LanguageControl = &language;
  gm._Clock = &room.CreateObject("Clock").AddComponent<Clock>();
  gm._Clock->ApplyTuning(tuning.clock);
  return gm;
}
