#include "core/RoomTuning.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string_view>

#include "core/GameRecords.h"
#include "platform/io/DataReader.h"
#include "scratch/Player.h"

namespace {

std::string Num(double v) { return NumberRange::Shown(v); }

// The highest background index a room shows: rooms 0 and 1 fold the top classes together.
int LastBackGround(int room) { return room == 0 ? 5 : (room == 1 ? 6 : 7); }

// Sprite names: a list of texts, none of them empty, with at least `min` of them.
std::vector<std::string> Names(DataObject& f, std::string_view field, size_t min = 1) {
  return f.Array(field, min).Strings(EmptyText::Refused);
}

// --- one reader per section ------------------------------------------------------------------

void ReadGameManager(DataObject f, RoomTuning& t, int room) {
  t._Int_SceneNum = f.Int("_Int_SceneNum");
  if (t._Int_SceneNum != room)
    f.Fail("_Int_SceneNum",
           "must be this room's number " + std::to_string(room) + ", not " + std::to_string(t._Int_SceneNum));
  t._Int_TaxRate = f.Int("_Int_TaxRate", 0, 100);
  t._Int_MAXLeaderboradCount = f.Int("_Int_MAXLeaderboradCount", 1);
  t._Color_Cover = f.Colour("_Color_Cover");
  // A see-through cover would make the room fades invisible.
  if (t._Color_Cover.a != 1.0f) f.Fail("_Color_Cover", "the fade cover must be opaque (alpha 1)");
  f.NoOtherKeys();
}

void ReadBackGround(DataObject f, RoomTuning& t) {
  t._Str_BackGroundPath = f.String("_Str_Path", EmptyText::Refused);
  f.NoOtherKeys();
}

ClockTuning ReadClock(DataObject f) {
  ClockTuning c;
  // The reminder is scheduled in whole seconds of a 32-bit count.
  const double limit = f.Double("_Double_OffLineTime_MAX");
  if (!(limit >= 1.0) || limit > static_cast<double>(INT_MAX) || std::floor(limit) != limit)
    f.Fail("_Double_OffLineTime_MAX",
           "must be a whole number of seconds from 1 to " + std::to_string(INT_MAX) + ", not " + Num(limit));
  c._Double_OffLineTime_MAX = limit;
  const double cool = f.Double("_Double_ADCoolTime");
  if (!(cool >= 0.0)) f.Fail("_Double_ADCoolTime", "must be 0 or more seconds, not " + Num(cool));
  c._Double_ADCoolTime = cool;
  const double rate = f.Double("_Double_OffLineIncomeRate");
  if (!(rate >= 0.0)) f.Fail("_Double_OffLineIncomeRate", "must be 0 or more, not " + Num(rate));
  c._Double_OffLineIncomeRate = rate;
  // Below the cap, or nothing could ever be offered.
  const double least = f.Double("_Double_OffLineTime_MIN");
  if (!(least >= 0.0) || !(least < limit))
    f.Fail("_Double_OffLineTime_MIN", "must be 0 or more and below _Double_OffLineTime_MAX, not " + Num(least));
  c._Double_OffLineTime_MIN = least;
  f.NoOtherKeys();
  return c;
}

FeverGaugeTuning ReadFeverGauge(DataObject f) {
  FeverGaugeTuning g;
  g._Int_IncUnit = f.Int("_Int_IncUnit", 0);
  // The bar's width per point divides by the ceiling.
  g._Int_MaxGauge = f.Int("_Int_MaxGauge", 1);
  // A threshold of 0 would keep the game in fever with an empty gauge, one above the ceiling
  // would never let it start.
  g._Int_Threshold = f.Int("_Int_Threshold", 1);
  if (g._Int_Threshold > g._Int_MaxGauge)
    f.Fail("_Int_Threshold", "must not be above _Int_MaxGauge " + std::to_string(g._Int_MaxGauge) + ", not " +
                                 std::to_string(g._Int_Threshold));
  g._Int_DecUnit = f.Int("_Int_DecUnit", 0);
  g._Int_DecBoostThreshold = f.Int("_Int_DecBoostThreshold", 0);
  // Normal, then the two fever flash colours.
  g._Arr_BarColor = f.Array("_Arr_BarColor", 3).Colours();
  f.NoOtherKeys();
  return g;
}

MPSMeterTuning ReadMPSMeter(DataObject f) {
  MPSMeterTuning m;
  m._Float_MaxLifeTime = f.Float("_Float_MaxLifeTime", NumberRange::Above(0));
  m._Float_RefreshTime = f.Float("_Float_RefreshTime", NumberRange::Above(0));
  f.NoOtherKeys();
  return m;
}

PlayerTuning ReadPlayer(DataObject f, int room) {
  PlayerTuning p;
  p._Float_MoveSpeed = f.Float("_Float_MoveSpeed", NumberRange::Above(0));
  p._Float_Max_x = f.Float("_Float_Max_x");
  p._Float_Min_x = f.Float("_Float_Min_x");
  if (!(p._Float_Min_x < p._Float_Max_x))
    f.Fail("_Float_Min_x", "the left turning point must lie left of _Float_Max_x " + Num(p._Float_Max_x) + ", not at " +
                               Num(p._Float_Min_x));
  p._Int_FeverFrameCount = f.Int("_Int_FeverFrameCount", 0);
  // Tier 7 is the highest; each room must have a look for every class it shows.
  const size_t needed = static_cast<size_t>(Player::DisplayedClass(room, 7)) + 1;
  p._Arr_BasicSprite = Names(f, "_Arr_BasicSprite");
  if (p._Arr_BasicSprite.size() < needed)
    f.Fail("_Arr_BasicSprite", "this room shows " + std::to_string(needed) + " classes, so it needs as many looks, not " +
                                   std::to_string(p._Arr_BasicSprite.size()));
  p._Arr_FeverSprite = Names(f, "_Arr_FeverSprite");
  f.NoOtherKeys();
  return p;
}

PrizeEffectTuning ReadPrizeEffect(DataObject f) {
  PrizeEffectTuning e;
  // Each text is an object of the room; a pool in the thousands is a slip of the keyboard.
  e._Int_PoolSize = f.Int("_Int_PoolSize", 1, 64);
  e._Color_PrizeText = f.Colour("_Color_PrizeText");
  e._Int_FontSize = f.Int("_Int_FontSize", 1, 200);
  f.NoOtherKeys();
  return e;
}

ScratchMotionTuning ReadScratchMotion(DataObject f) {
  ScratchMotionTuning s;
  s._Float_AnimSpd = f.Float("_Float_AnimSpd", NumberRange::Above(0));
  s._Float_AnimSpd_Piece = f.Float("_Float_AnimSpd_Piece", NumberRange::Above(0));
  const int unit = f.Int("_Int_FrameUnit");
  // A motion runs through `unit` slots from a multiple of `unit`; only a divisor of 8 stays in them.
  if (unit != 1 && unit != 2 && unit != 4 && unit != 8)
    f.Fail("_Int_FrameUnit", "must divide 8 (1, 2, 4 or 8), not " + std::to_string(unit));
  s._Int_FrameUnit = unit;
  // A tint for every back-colour index, for the cover and for its crumbs.
  s._Arr_BackColor = f.Array("_Arr_BackColor", 1).Colours();
  s._Arr_PieceColor = f.ColourArray("_Arr_PieceColor");
  if (s._Arr_PieceColor.size() != s._Arr_BackColor.size())
    f.Fail("_Arr_PieceColor", "needs as many colours as _Arr_BackColor (" + std::to_string(s._Arr_BackColor.size()) +
                                  "), not " + std::to_string(s._Arr_PieceColor.size()));
  s._Arr_ScratchBack = Names(f, "_Arr_ScratchBack");
  if (s._Arr_ScratchBack.size() < static_cast<size_t>(8 * unit))
    f.Fail("_Arr_ScratchBack", "needs at least 8 x _Int_FrameUnit = " + std::to_string(8 * unit) + " frames, not " +
                                   std::to_string(s._Arr_ScratchBack.size()));
  s._Arr_ScratchPiece = Names(f, "_Arr_ScratchPiece");
  // One cat frame per scratch of a ticket; the ticket records tell how many that is.
  s._Arr_ScratchCat = Names(f, "_Arr_ScratchCat");
  f.NoOtherKeys();
  return s;
}

TapTuning ReadTap(DataObject f, int index) {
  TapTuning t;
  t.cells = f.Int("cells", 0, 64);
  // Cells of a list without rows of its own would be filled with lottery rows.
  if (t.cells > 0 && index != RoomTuning::kLotteryList && index != RoomTuning::kPartTimeList &&
      index != RoomTuning::kFriendList && index != RoomTuning::kItemList && index != RoomTuning::kRoomList)
    f.Fail("cells", "this list has no rows yet; it must pool 0 cells");
  // The room list's rows are bound to their rooms, one each.
  if (index == RoomTuning::kRoomList && t.cells != RoomTuning::kRoomRows)
    f.Fail("cells", "the room list pools one row per room and one for the room to come: " +
                        std::to_string(RoomTuning::kRoomRows) + ", not " + std::to_string(t.cells));
  // Each friend row stands for one friend type, so the list pools exactly one row per type.
  if (index == RoomTuning::kFriendList && t.cells != RoomTuning::kFriendRows)
    f.Fail("cells", "the friend list pools one row per friend type: " + std::to_string(RoomTuning::kFriendRows) + ", not " +
                        std::to_string(t.cells));
  t._Float_Padding_Top = f.Float("_Float_Padding_Top");
  t._Float_Padding_Left = f.Float("_Float_Padding_Left");
  t._Float_Spacing_x = f.Float("_Float_Spacing_x", NumberRange::From(0));
  t._Float_Spacing_y = f.Float("_Float_Spacing_y", NumberRange::From(0));
  t._Int_VisibleCellColumn = f.Int("_Int_VisibleCellColumn", 1);
  t._Int_VisibleCellRow = f.Int("_Int_VisibleCellRow", 1);
  f.NoOtherKeys();
  return t;
}

ItemSectionTuning ReadMoonSection(DataObject f) {
  ItemSectionTuning s;
  s._Int_TargeIndex = f.Int("_Int_TargeIndex", 0);
  s._Float_SectionHight = f.Float("_Float_SectionHight", NumberRange::From(0));
  f.NoOtherKeys();
  return s;
}

void ReadTapView(DataObject f, RoomTuning& t) {
  t.tapView._Float_TapViewShowAnimFrame = f.Float("_Float_TapViewShowAnimFrame", NumberRange::Between(1, 600));
  const DataArray lists = f.Array("_Arr_Tap", RoomTuning::kTapLists, RoomTuning::kTapLists);
  t.taps.clear();
  for (size_t i = 0; i < lists.size(); ++i) t.taps.push_back(ReadTap(lists.At(i).Object(), static_cast<int>(i)));
  t.itemSection = ReadMoonSection(f.Object("_MoonSection"));
  f.NoOtherKeys();
}

ItemsTuning ReadItems(DataObject f) {
  ItemsTuning items;
  const DataArray objects = f.Array("_Arr_Items");
  for (size_t i = 0; i < objects.size(); ++i) {
    DataObject o = objects.Record(i, "name");
    ItemObjectTuning obj;
    obj.className = o.String("class");
    if (obj.className != "Item" && obj.className != "Item_Closet" && obj.className != "Item_Table")
      o.Fail("class", "must be Item, Item_Closet or Item_Table, not \"" + obj.className + "\"");
    obj.tag = o.String("tag");
    obj.name = o.String("name", EmptyText::Refused);
    obj.parts = o.Int("parts", 1, 64);
    obj.subParts = o.Int("subParts", 0, obj.parts);
    obj.animated = o.BoolOr("animated", false);
    obj.scale = o.FloatOr("scale", 1.0f, NumberRange::Above(0.0));
    const DataArray at = o.Array("at", static_cast<size_t>(obj.parts), static_cast<size_t>(obj.parts));
    for (size_t k = 0; k < at.size(); ++k) {
      const std::vector<float> p = at.At(k).Array(2, 2).Floats(NumberRange::Between(-1000.0, 2000.0));
      obj.at.push_back({p[0], p[1]});
    }
    o.NoOtherKeys();
    items._Arr_Items.push_back(std::move(obj));
  }
  f.NoOtherKeys();
  return items;
}

CoinAnimationTuning ReadCoinAnimation(DataObject f) {
  CoinAnimationTuning c;
  c._Arr_CoinSprite = Names(f, "_Arr_CoinSprite");
  c._Arr_GemSprite = Names(f, "_Arr_GemSprite");
  c._Float_Target_y = f.Float("_Float_Target_y", NumberRange::Above(0));
  c._Float_StartVelocity = f.Float("_Float_StartVelocity", NumberRange::Above(0));
  // Without a pull down the coins would rise for ever and the burst never end.
  c._Float_Gravity = f.Float("_Float_Gravity", NumberRange::Above(0));
  c._Float_MaxDelta = f.Float("_Float_MaxDelta");
  c._Float_MinDelta = f.Float("_Float_MinDelta");
  if (c._Float_MinDelta > c._Float_MaxDelta)
    f.Fail("_Float_MinDelta", "must not be above _Float_MaxDelta " + Num(c._Float_MaxDelta) + ", not " +
                                  Num(c._Float_MinDelta));
  c._Int_StayFrame = f.Int("_Int_StayFrame", 0, 600);
  // The flight waits for each coin's second step before the next coin leaves: a one-frame
  // flight never makes it, and the burst would hang in the air.
  c._Int_MoneyBagFrame = f.Int("_Int_MoneyBagFrame", 2, 600);
  // Every coin and container is an object of the room; thousands would be a slip of the keyboard.
  c._Int_DefaultCoinCount = f.Int("_Int_DefaultCoinCount", 0, 1000);
  c._Int_DefaultContainerCount = f.Int("_Int_DefaultContainerCount", 0, 64);
  c._Int_BounceCount = f.Int("_Int_BounceCount", 0, 16);
  c._Int_MAXCoinCount = f.Int("_Int_MAXCoinCount", 1, 200);
  c._Float_BounceFactor = f.Float("_Float_BounceFactor", NumberRange::Between(0, 1));
  f.NoOtherKeys();
  return c;
}

RouletteTuning ReadRoulette(DataObject f) {
  RouletteTuning r;
  r.AD_Duration = f.Double("AD_Duration", NumberRange::Between(0, 7 * 24 * 3600.0));
  r._Float_AngularDrag = f.Float("_Float_AngularDrag", NumberRange::Between(0.01, 100));
  // Too light a wheel would turn faster than the physics can follow (90 degrees a step).
  r._Float_Inertia = f.Float("_Float_Inertia", NumberRange::Between(10000, 1e9));
  f.NoOtherKeys();
  return r;
}

// Per-mille weights: none below 0, and no more than the 1000 a draw spreads over, or the last
// entries could never come up.
std::vector<int> ChanceSet(DataObject& f, std::string_view field) {
  std::vector<int> set = f.Array(field, 1).Ints(0, 1000);
  int sum = 0;
  for (int w : set) sum += w;
  if (sum > 1000) f.Fail(field, "per-mille weights must add up to at most 1000, not " + std::to_string(sum));
  return set;
}

TaskTuning ReadTaskControl(DataObject f) {
  TaskTuning t;
  // The next random task is drawn until it differs from the last one: with one kind that
  // never ends.
  t._Int_MaxTaskNum = f.Int("_Int_MaxTaskNum", 2, 100);
  t._Int_MinTime = f.Int("_Int_MinTime", 0);
  t._Int_MaxTime = f.Int("_Int_MaxTime", 1);
  if (t._Int_MaxTime <= t._Int_MinTime)
    f.Fail("_Int_MaxTime", "the pause's end is exclusive, so it must be above _Int_MinTime " +
                               std::to_string(t._Int_MinTime) + ", not " + std::to_string(t._Int_MaxTime));
  t._Arr_ChanceSet_2 = ChanceSet(f, "_Arr_ChanceSet_2");
  t._Arr_ChanceSet_3 = ChanceSet(f, "_Arr_ChanceSet_3");
  t._Arr_ChanceSet_7 = ChanceSet(f, "_Arr_ChanceSet_7");
  f.NoOtherKeys();
  return t;
}

TutorialTuning ReadTutorialView(DataObject f) {
  TutorialTuning t;
  // The pages' animation has a state for pages 0 to 9.
  t._Int_MaxIndex = f.Int("_Int_MaxIndex", 1, 10);
  f.NoOtherKeys();
  return t;
}

PopUpViewTuning ReadPopUpView(DataObject f) {
  PopUpViewTuning p;
  p._Double_ADRewardRate = f.Double("_Double_ADRewardRate", NumberRange::From(0));
  // 0 or less turns every review down; that is allowed, but it must be a number.
  p._Double_WaitForReward = f.Double("_Double_WaitForReward");
  p._Int_RewardReview = f.Int("_Int_RewardReview", 0);
  f.NoOtherKeys();
  return p;
}

ShopControlTuning ReadShopControl(DataObject f) {
  ShopControlTuning s;
  constexpr size_t bags = ShopControlTuning::kGoldBags;
  constexpr size_t entries = ShopControlTuning::kEntries;
  s._Arr_MPSRate = f.Array("_Arr_MPSRate", bags, bags).Doubles(NumberRange::From(0));
  // A price of 0 would hand the entry out for nothing.
  s._Arr_Cost = f.Array("_Arr_Cost", entries, entries).Ints(1);
  f.NoOtherKeys();
  return s;
}

FlowTextViewTuning ReadFlowTextView(DataObject f) {
  FlowTextViewTuning t;
  t._Arr_FlowString = Names(f, "_Arr_FlowString");
  // A banner that does not move would never get to its next message.
  t._Float_FlowSpeed = f.Float("_Float_FlowSpeed", NumberRange::Above(0));
  t._Float_Interval = f.Float("_Float_Interval", NumberRange::From(0));
  f.NoOtherKeys();
  return t;
}

std::vector<GirlTuning> ReadGirls(DataArray list) {
  std::vector<GirlTuning> girls;
  for (size_t i = 0; i < list.size(); ++i) {
    DataObject o = list.At(i).Object();
    GirlTuning g;
    g._Sprite = o.String("_Sprite", EmptyText::Refused);
    const std::vector<float> at = o.Array("at", 2, 2).Floats(NumberRange::Between(-100.0, 100.0));
    g.at = {at[0], at[1]};
    g._Float_MoveSpeed = o.Float("_Float_MoveSpeed", NumberRange::Above(0));
    g._Float_MAX_X = o.Float("_Float_MAX_X");
    g._Float_MIN_X = o.Float("_Float_MIN_X");
    if (!(g._Float_MIN_X < g._Float_MAX_X))
      o.Fail("_Float_MIN_X", "the left turning point must lie left of _Float_MAX_X " + Num(g._Float_MAX_X) + ", not at " +
                                 Num(g._Float_MIN_X));
    g.shown = o.BoolOr("shown", false);
    o.NoOtherKeys();
    girls.push_back(std::move(g));
  }
  return girls;
}

CommentTuning ReadComment(DataObject f) {
  CommentTuning c;
  c._Int_MaxNumOfPublicComment = f.Int("_Int_MaxNumOfPublicComment", 0, 1000);
  // One entry per class tier: the pool is built for whichever tier the player reaches.
  c._Arr_MaxNumOfComment = f.IntArray("_Arr_MaxNumOfComment", 0, 1000);
  if (c._Arr_MaxNumOfComment.size() != static_cast<size_t>(GameRecords::kSpoonIndexCount))
    f.Fail("_Arr_MaxNumOfComment", "needs one count per class tier (" + std::to_string(GameRecords::kSpoonIndexCount) + "), not " +
                                       std::to_string(c._Arr_MaxNumOfComment.size()));
  c._Float_MinTime = f.Float("_Float_MinTime", NumberRange::Above(0));
  c._Float_DisappearTime = f.Float("_Float_DisappearTime", NumberRange::Above(0));
  f.NoOtherKeys();
  return c;
}

void ReadGetItemView(DataObject f, AcquisitionViewTuning& a) {
  a._Int_GetItemFrame = f.Int("_Int_GetItemFrame", 0, 600);
  a._Int_BackFrameRate = f.Int("_Int_BackFrameRate", 0, 600);
  a._Int_TextFrameRate = f.Int("_Int_TextFrameRate", 0, 60);
  // The flight's step divides by its frames, and a bounce ramp by its steps.
  a._Int_TranslateFrame = f.Int("_Int_TranslateFrame", 1, 600);
  a._Int_ScaleFrame = f.Int("_Int_ScaleFrame", 1, 60);
  a._Float_ScaleFactor = f.Float("_Float_ScaleFactor", NumberRange::Between(0, 1));
  f.NoOtherKeys();
}

void ReadGetFriendView(DataObject f, AcquisitionViewTuning& a) {
  a._Int_FriendTextFrameRate = f.Int("_Int_TextFrameRate", 0, 60);
  f.NoOtherKeys();
}

BuffManagerTuning ReadBuffManager(DataObject f) {
  BuffManagerTuning b;
  // An award of no time would open a pop-up that gives nothing.
  b._Int_MaxBufTime_AutoScratch = f.Int("_Int_MaxBufTime_AutoScratch", 1);
  b._Int_MaxBufTime_CatScratch = f.Int("_Int_MaxBufTime_CatScratch", 1);
  b._Int_MaxBufTime_DoubleIncome = f.Int("_Int_MaxBufTime_DoubleIncome", 1);
  // The countdown steps once a period, so a period over a second would lose counted seconds.
  b._Float_AutoScratchFrame = f.Float("_Float_AutoScratchFrame", NumberRange::Between(0.01, 1.0));
  f.NoOtherKeys();
  return b;
}

void ReadLuckyCat(DataObject f, LuckyCatTuning& c) {
  c._Sprite_Idle = f.String("_Sprite_Idle", EmptyText::Refused);
  c._Arr_IdleMotionSprite = Names(f, "_Arr_IdleMotionSprite");
  c._Arr_MoveSprite = Names(f, "_Arr_MoveSprite");
  c._Int_MinApperTime = f.Int("_Int_MinApperTime", 0);
  // The interval is drawn below the maximum, so there must be room above the minimum.
  c._Int_MaxApperTime = f.Int("_Int_MaxApperTime", 1);
  if (c._Int_MaxApperTime <= c._Int_MinApperTime)
    f.Fail("_Int_MaxApperTime", "must be above _Int_MinApperTime " + std::to_string(c._Int_MinApperTime) + ", not " +
                                    std::to_string(c._Int_MaxApperTime));
  c._Float_MinPos_X = f.Float("_Float_MinPos_X");
  c._Float_MaxPos_X = f.Float("_Float_MaxPos_X");
  c._Float_Pos_Y = f.Float("_Float_Pos_Y");
  c._Float_OffScreenMargin = f.Float("_Float_OffScreenMargin", NumberRange::Above(0));
  c._Float_StopInset = f.Float("_Float_StopInset", NumberRange::From(0));
  // The first stop is drawn between the two insets: they must leave some floor between them.
  if (!(c._Float_MinPos_X + c._Float_StopInset < c._Float_MaxPos_X - c._Float_StopInset))
    f.Fail("_Float_MaxPos_X", "must lie more than twice _Float_StopInset right of _Float_MinPos_X " +
                                  Num(c._Float_MinPos_X) + ", not at " + Num(c._Float_MaxPos_X));
  c._Float_MinMoveTime = f.Float("_Float_MinMoveTime", NumberRange::Above(0));
  c._Float_MaxMoveTime = f.Float("_Float_MaxMoveTime", NumberRange::Above(0));
  if (c._Float_MaxMoveTime < c._Float_MinMoveTime)
    f.Fail("_Float_MaxMoveTime", "must not be below _Float_MinMoveTime " + Num(c._Float_MinMoveTime) + ", not " +
                                     Num(c._Float_MaxMoveTime));
  c._Float_MoveSpeed = f.Float("_Float_MoveSpeed", NumberRange::Above(0));
  // The idle counter counts up from 0 to the rate: a rate of 0 would never be met.
  c._Int_IdleSpriteFrameRate = f.Int("_Int_IdleSpriteFrameRate", 1);
  c._Int_MoveSpriteFrameRate = f.Int("_Int_MoveSpriteFrameRate", 1);
  f.NoOtherKeys();
}

void ReadPopUpViewLuckyCat(DataObject f, LuckyCatTuning& c) {
  c._Float_TextAnimDuration = f.Float("_Float_TextAnimDuration", NumberRange::From(0));
  f.NoOtherKeys();
}

// The sections a room file holds.
constexpr std::string_view kSections[] = {"GameManager", "BackGround",    "Clock",   "FeverGauge", "MPSMeter",
                                          "Player",      "PrizeEffect",   "ScratchMotion", "TapView",    "Items",
                                          "CoinAnimation", "Roulette",     "TaskControl",   "TutorialView",
                                          "PopUpView",     "ShopControl",  "FlowTextView",
                                          "Girl",          "Comment_Player", "GetItemView", "GetFriendView",
                                          "BuffManager",   "LuckyCat",      "PopUpView_LuckyCat"};
}  // namespace

RoomTuning RoomTuning::Load(const std::filesystem::path& dataRoot, int room) {
  const DataReader doc = DataReader::ReadData(dataRoot, "rooms/room" + std::to_string(room) + ".json");
  DataObject root = doc.RootObject();
  // A misspelt section first: it also explains the section that then seems missing.
  for (const std::string& name : root.Keys())
    if (std::find(std::begin(kSections), std::end(kSections), name) == std::end(kSections))
      root.Fail(name, "unknown section");

  RoomTuning t;
  t.label_ = doc.Label();
  ReadGameManager(root.Object("GameManager"), t, room);
  ReadBackGround(root.Object("BackGround"), t);
  t.clock = ReadClock(root.Object("Clock"));
  t.feverGauge = ReadFeverGauge(root.Object("FeverGauge"));
  t.mpsMeter = ReadMPSMeter(root.Object("MPSMeter"));
  t.player = ReadPlayer(root.Object("Player"), room);
  t.prizeEffect = ReadPrizeEffect(root.Object("PrizeEffect"));
  t.scratchMotion = ReadScratchMotion(root.Object("ScratchMotion"));
  ReadTapView(root.Object("TapView"), t);
  t.items = ReadItems(root.Object("Items"));
  t.coinAnimation = ReadCoinAnimation(root.Object("CoinAnimation"));
  t.roulette = ReadRoulette(root.Object("Roulette"));
  t.taskControl = ReadTaskControl(root.Object("TaskControl"));
  t.tutorialView = ReadTutorialView(root.Object("TutorialView"));
  t.popUpView = ReadPopUpView(root.Object("PopUpView"));
  t.shop = ReadShopControl(root.Object("ShopControl"));
  t.flowText = ReadFlowTextView(root.Object("FlowTextView"));
  t.girls = ReadGirls(root.Array("Girl"));
  t.comment = ReadComment(root.Object("Comment_Player"));
  ReadGetItemView(root.Object("GetItemView"), t.acquisition);
  ReadGetFriendView(root.Object("GetFriendView"), t.acquisition);
  t.buffManager = ReadBuffManager(root.Object("BuffManager"));
  ReadLuckyCat(root.Object("LuckyCat"), t.luckyCat);
  ReadPopUpViewLuckyCat(root.Object("PopUpView_LuckyCat"), t.luckyCat);
  return t;
}

std::vector<std::string> RoomTuning::BackGroundSpriteNames() const {
  std::vector<std::string> names;
  for (int i = 0; i <= LastBackGround(_Int_SceneNum); ++i) names.push_back(_Str_BackGroundPath + std::to_string(i));
  names.push_back(_Str_BackGroundPath + "0_KR");
  return names;
}
