#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preference store. Per-record keys are a prefix followed at
// once by the record's index in decimal ("KEY_1" + 12 = "KEY_112").
struct PrefKeys {
  static constexpr std::string_view Money = "KEY_0";                  // S, number text, "0"
  static constexpr std::string_view Gem = "_KEY_7";                   // I, 0
  static constexpr std::string_view LotteryLevelPrefix = "KEY_1";     // I + ticket index, 0
  static constexpr std::string_view ItemPrefix = "KEY_2";             // I flag + item index, 0
  static constexpr std::string_view FriendLevelPrefix = "KEY_3";      // I + friend index, 0
  static constexpr std::string_view PartTimeLevelPrefix = "_KEY_4";   // I + job index, 0
  static constexpr std::string_view PartTimeStartPrefix = "_KEY_5";   // S + job index, "-1"
  static constexpr std::string_view LastSeenTime = "_KEY_8";          // S, number text, "0"
  static constexpr std::string_view AdTime = "KEY_AD";                // S, number text, "0"
  static constexpr std::string_view LuckyCatTime = "LuckyCatTime";    // S, number text, "0"
  static constexpr std::string_view Review = "KEY_REVIEW";            // S, "0"
  static constexpr std::string_view BufAuto = "BUF_0";                // I seconds, 0
  static constexpr std::string_view BufCat = "BUF_1";                 // I seconds, 0
  static constexpr std::string_view BufDouble = "BUF_2";              // I seconds, 0
  static constexpr std::string_view Noti = "KEY_NOTI";                // I flag, 1
  static constexpr std::string_view Bgm = "KEY_BGM";                  // I flag, 1
  static constexpr std::string_view Sfx = "KEY_SFX";                  // I flag, 1
  static constexpr std::string_view Lang = "LANG";                    // I, -1
  static constexpr std::string_view TaskIndex = "TASK_INDEX";         // I, -1
  static constexpr std::string_view TaskNum = "TASK_NUM";             // I, 0
  static constexpr std::string_view TaskValue = "TASK_VALUE";         // S, number text, "0"
  static constexpr std::string_view TaskDate = "TASK_DATE";           // S, "01/01/1970 00:00:00"
  static constexpr std::string_view TaskTutoPrefix = "TASK_TUTO";     // I flag + n (0..3), 0
  static constexpr std::string_view RouletteTicket = "ROULETTE_TICKET";  // S, "0"
  static constexpr std::string_view RouletteTime = "ROULETTE_TIME";   // S, "-1"
  static constexpr std::string_view SavedDate = "SAVED_DATE";         // S, ""
  static constexpr std::string_view SaveTime = "SAVE_TIME";           // S, ""
  static constexpr std::string_view Uuid = "UUID";                    // S, a fresh GUID
  static constexpr std::string_view FirstCloud = "FIRSTCLOUD";        // I, -1
  static constexpr std::string_view SyncTime = "SYNCTIME";            // S, snapshot only
  static constexpr std::string_view Key9 = "_KEY_9";                  // S, snapshot only

  static constexpr std::string_view TaskDateDefault = "01/01/1970 00:00:00";

  // The key of record `index` under `prefix`.
  static std::string Indexed(std::string_view prefix, int index) {
    std::string k(prefix);
    k += std::to_string(index);
    return k;
  }
};
