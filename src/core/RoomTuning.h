#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/AcquisitionViewTuning.h"
#include "core/BuffManagerTuning.h"
#include "core/ClockTuning.h"
#include "core/RouletteTuning.h"
#include "core/CoinAnimationTuning.h"
#include "core/CompanionTuning.h"
#include "core/FeverGaugeTuning.h"
#include "core/FlowTextViewTuning.h"
#include "core/ItemSectionTuning.h"
#include "core/ItemsTuning.h"
#include "core/LuckyCatTuning.h"
#include "core/MPSMeterTuning.h"
#include "core/PlayerTuning.h"
#include "core/PopUpViewTuning.h"
#include "core/PrizeEffectTuning.h"
#include "core/ScratchMotionTuning.h"
#include "core/ShopControlTuning.h"
#include "core/TapTuning.h"
#include "core/TapViewTuning.h"
#include "core/TaskTuning.h"
#include "platform/runtime/Vec2.h"

// The tuning values of one room, read from data/rooms/room<N>.json. The file is a JSON object
// of sections, one per controller that takes tuning, named after its class; each section is an
// object of that controller's field names:
//   {"GameManager": {"_Int_SceneNum": 0, "_Int_TaxRate": 33, "_Int_MAXLeaderboradCount": 100,
//                    "_Color_Cover": [0, 0, 0, 1]},
//    "BackGround": {"_Str_Path": "Sprite/BackGround/Room0_"},
//    "FeverGauge": {"_Int_MaxGauge": 1000, ...}, ...}
// Load reads every section into the plain value struct of its controller and checks every
// value, so a broken room stops the game at start-up, before any room is built, with one
// std::runtime_error naming the file and the field
// ("data/rooms/room1.json: FeverGauge._Int_MaxGauge: expected a whole number from 1 up, not 0").
// Unknown sections and unknown fields are refused: a misspelt name would otherwise leave its
// value at the default without a word. Builders copy the structs; controllers never parse.
// Colours are [r, g, b, a] with each channel from 0 to 1.
class RoomTuning {
public:
  // The lists of the tab panel, one "_Arr_Tap" entry each.
  static constexpr int kTapLists = 5;
  // The lists whose rows exist so far; the others must pool no cells.
  static constexpr int kLotteryList = 0;
  static constexpr int kPartTimeList = 1;
  static constexpr int kFriendList = 2;
  static constexpr int kItemList = 3;
  // The room list: one row per room and one for the room still to come.
  static constexpr int kRoomList = 4;
  static constexpr int kRoomRows = 4;
  // The friend list's pool: one row per friend type, each bound to its type.
  static constexpr int kFriendRows = 4;

  // Reads and checks `dataRoot`/rooms/room<room>.json.
  static RoomTuning Load(const std::filesystem::path& dataRoot, int room);

  // --- "GameManager" ---
  // This room's number; also its load index.
  int _Int_SceneNum = 0;
  // Percent taken from 1st to 3rd prizes before Int gives some of it back.
  int _Int_TaxRate = 33;
  // Money additions between two leaderboard reports.
  int _Int_MAXLeaderboradCount = 100;
  // Colour of the full-screen cover the room fades with; always opaque.
  Color _Color_Cover{0.0f, 0.0f, 0.0f, 1.0f};
  // --- "BackGround" ---
  // Name prefix of the room's background sprites (the background index follows it).
  std::string _Str_BackGroundPath;

  // --- one struct per controller, each from the section of its name ---
  ClockTuning clock;
  FeverGaugeTuning feverGauge;
  MPSMeterTuning mpsMeter;
  PlayerTuning player;
  PrizeEffectTuning prizeEffect;
  ScratchMotionTuning scratchMotion;
  // "TapView": the panel's own value, its lists ("_Arr_Tap", kTapLists of them) and the item
  // list's goal block ("_MoonSection").
  TapViewTuning tapView;
  std::vector<TapTuning> taps;
  ItemSectionTuning itemSection;
  ItemsTuning items;
  CoinAnimationTuning coinAnimation;
  RouletteTuning roulette;
  TaskTuning taskControl;
  TutorialTuning tutorialView;
  PopUpViewTuning popUpView;
  ShopControlTuning shop;
  FlowTextViewTuning flowText;
  // "Girl": the room's companions, in order; "Comment_Player": the avatar's remarks;
  // "GetItemView" and "GetFriendView": the celebrations.
  std::vector<GirlTuning> girls;
  CommentTuning comment;
  AcquisitionViewTuning acquisition;
  BuffManagerTuning buffManager;
  // "LuckyCat", with the pop-up's "PopUpView_LuckyCat".
  LuckyCatTuning luckyCat;

  // The background sprite names this room can show: the prefix followed by each class index
  // the room displays, and by "0_KR" for the Korean first background.
  std::vector<std::string> BackGroundSpriteNames() const;

  // "data/rooms/room<N>.json", the name messages give the file.
  const std::string& FileLabel() const { return label_; }

private:
  std::string label_;
};
