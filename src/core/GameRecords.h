#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/LotteryInfo.h"
#include "events/LuckyCatEventInfo.h"
#include "tabs/FriendInfo.h"
#include "tabs/ItemInfo.h"
#include "tabs/PartTimeInfo.h"

// Every authored record of the game, read once per run from data/records/:
// lottery.json, items.json, friends.json, parttime.json and luckycat.json. Each file is a JSON
// list of records, record i at position i, each record an object whose keys are the record's
// field names. Fields with a default of their own (`_Int_RequirementLottery`, `_Int_ObjectCount`,
// `_Float_IconScale`, `_Int_RequirementIndex`, `_Int_MAXlevel`, `INDEX`) may be left out; every
// other field must be there with the right type, and an unknown key is refused so a misspelt one
// cannot go unnoticed. Items and jobs also carry a "name": the English default of their
// language keys ("ITEM_" / "JOB_" + index).
//
// The game does not start on broken data: the first fault throws one DataError (a
// std::runtime_error) whose message is a single line naming the file, the record and the field,
// e.g.
//   data/records/lottery.json: record 3 ("Gold Rush"): _Arr_probabilty[1]: expected a whole number from 1 up, not 0
// Ranges keep the game's formulas sound: no price below 0, no division by 0, indexes within the
// art they pick.
class GameRecords {
public:
  // Sizes of the art the records index into; the room builders author at least this many.
  static constexpr int kLotteryTypeCount = 6;  // prize-list colours and row frames per ticket type
  static constexpr int kBackColorCount = 6;    // scratch-cover tints per back-colour index
  static constexpr int kSpoonIndexCount = 8;   // classes 0..7: icon backgrounds, job frames, avatars
  static constexpr int kFriendTypeCount = 4;   // friend actors of a room
  static constexpr int kBufCount = 4;          // buffs a lucky-cat event can start

  // Reads the five files under `dataRoot`/records. The ticket records come back with their
  // derived fields already worked out, so no ticket is ever priced before its odds are known.
  static GameRecords Load(const std::filesystem::path& dataRoot);

  // Every sprite resource name the records refer to, sorted, each once.
  std::vector<std::string> SpriteNames() const;

  std::vector<LotteryInfo> _Arr_LotteryInfo;
  std::vector<ItemInfo> _Arr_ItemInfo;
  std::vector<FriendInfo> _Arr_FriendInfo;
  std::vector<PartTimeInfo> _Arr_PartTimeInfo;
  std::vector<LuckyCatEventInfo> _Arr_LuckyCatEventInfo;
  // English defaults of the item and job names, by index.
  std::vector<std::string> _Arr_ItemName;
  std::vector<std::string> _Arr_JobName;
};
