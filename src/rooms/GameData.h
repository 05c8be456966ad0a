#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"

// The authored data of the game, read once per run of the application and shared by every
// room: the records (whose derived ticket values stay for the run) and each room's tuning.
struct GameData {
  std::optional<GameRecords> records;
  std::vector<RoomTuning> rooms;
  // The language table's text; each room's language control reads its language from it.
  std::string languageTable;
  // The "id" of each language of the table, in table order (the picker offers one row each).
  std::vector<std::string> languageIds;
};
