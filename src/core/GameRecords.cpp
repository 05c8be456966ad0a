#include "core/GameRecords.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <utility>

#include "platform/io/DataReader.h"

namespace {
constexpr int kSpoonMax = GameRecords::kSpoonIndexCount - 1;

// The record's own index field, which must say where the record sits.
int Position(DataObject& r, std::string_view key, size_t index) {
  const int v = r.Int(key);
  if (v < 0 || static_cast<size_t>(v) != index)
    r.Fail(key, "must equal the record's position " + std::to_string(index) + ", not " + std::to_string(v));
  return v;
}

std::string Sprite(DataObject& r, std::string_view key) { return r.String(key, EmptyText::Refused); }

// Slots a ticket of this layout kind shows; a grade-0 ticket marks one winning slot for each
// grade below the last, so a ticket can have at most one grade more than it has slots.
int SlotCount(int lotteryType) {
  if (lotteryType <= 1) return 3;
  if (lotteryType <= 3) return 4;
  if (lotteryType == 4) return 5;
  return 6;
}

LotteryInfo ReadLottery(DataObject& r, size_t index) {
  LotteryInfo t;
  t._Int_LotteryIndex = Position(r, "_Int_LotteryIndex", index);
  t._Int_LotteryType = r.Int("_Int_LotteryType", 0, GameRecords::kLotteryTypeCount - 1);
  t._Int_RequireItemIndex = r.Int("_Int_RequireItemIndex", -1);
  t._Int_MAXHP = r.Int("_Int_MAXHP", 1);

  const DataArray weights = r.Array("_Arr_probabilty");
  long long total = 0;
  for (size_t g = 0; g < weights.size(); ++g) {
    const int v = weights.At(g).Int(1);
    total += v;
    if (total > INT_MAX) r.Fail("_Arr_probabilty", "the weights add up to more than " + std::to_string(INT_MAX));
    t._Arr_probabilty.push_back(v);
  }
  const int grades = static_cast<int>(weights.size());
  // The prize list always shows three grades.
  if (grades < 3) r.Fail("_Arr_probabilty", "needs at least 3 grades, has " + std::to_string(grades));
  const int slots = SlotCount(t._Int_LotteryType);
  if (grades > slots + 1)
    r.Fail("_Arr_probabilty", "a type-" + std::to_string(t._Int_LotteryType) + " ticket has " + std::to_string(slots) +
                                  " slots, so at most " + std::to_string(slots + 1) + " grades, not " +
                                  std::to_string(grades));

  t._Str_Name = r.String("_Str_Name", EmptyText::Refused);
  // The price of a level multiplies the income by (level + 1) / factor + this count: with a
  // count of at least 1 and a factor of at least 1 no level is ever free, and no price is
  // negative (a negative factor would pay the player for buying).
  t._Int_MAXRequiredCount = r.Int("_Int_MAXRequiredCount", 1);
  t._Int_MAXLevel = r.Int("_Int_MAXLevel", 1);
  t._Int_CostIncFactor = r.Int("_Int_CostIncFactor", 1);
  t._Int_BackColorIndex = r.Int("_Int_BackColorIndex", 0, GameRecords::kBackColorCount - 1);
  t._Double_BasicPrize = r.Double("_Double_BasicPrize", NumberRange::Above(0));
  t._Double_IncreaseRate = r.Double("_Double_IncreaseRate", NumberRange::From(0));
  const DataArray slotSprites = r.Array("_Arr_SlotSprite", 1);
  t._Arr_SlotSprite = slotSprites.Strings(EmptyText::Refused);
  t._Sprite_WinSlot = Sprite(r, "_Sprite_WinSlot");
  t._Sprite_Icon = Sprite(r, "_Sprite_Icon");
  for (const char* derived : {"_Int_Level", "_Int_TotalAmount", "_Arr_Prize", "_Double_BasicMPS", "_Double_BasicCost"})
    if (r.Has(derived)) r.Fail(derived, "worked out from the other fields at start; leave it out");
  r.NoOtherKeys();
  t.InitWithLevel(0);
  return t;
}

ItemInfo ReadItem(DataObject& r, size_t index, std::string& name) {
  ItemInfo it;
  it._Int_Index = Position(r, "_Int_Index", index);
  name = r.String("name", EmptyText::Refused);
  it._Int_ObjectIndex = r.Int("_Int_ObjectIndex", 0);
  it._Double_Cost = r.Double("_Double_Cost", NumberRange::From(0));
  it._Int_CrystalCost = r.Int("_Int_CrystalCost", 0);
  it._Int_SpoonIndex = r.Int("_Int_SpoonIndex", 0, kSpoonMax);
  it._Int_RequirementItem = r.Int("_Int_RequirementItem", -1);
  if (it._Int_RequirementItem == it._Int_Index) r.Fail("_Int_RequirementItem", "an item cannot require itself");
  it._Int_RequirementLottery = r.IntOr("_Int_RequirementLottery", -1, -1);
  it._Int_RequireSpoonIndex = r.Int("_Int_RequireSpoonIndex", 0, kSpoonMax);
  it._Int_RequirePop = r.Int("_Int_RequirePop", 0);
  it._Int_SpriteIndex = r.Int("_Int_SpriteIndex");
  it._Int_ObjectCount = r.IntOr("_Int_ObjectCount", 1, 1);
  it._Float_IconScale = r.FloatOr("_Float_IconScale", 1.0f, NumberRange::Above(0));
  it._Sprite_Item = Sprite(r, "_Sprite_Item");
  it._Sprite_SubItem = r.String("_Sprite_SubItem");
  // Stats only ever add up; the purchase pop-up lists the positive ones.
  it._Int_Luk = r.Int("_Int_Luk", 0);
  it._Int_Int = r.Int("_Int_Int", 0);
  it._Int_Will = r.Int("_Int_Will", 0);
  it._Int_Mood = r.Int("_Int_Mood", 0);
  it._Int_Pop = r.Int("_Int_Pop", 0);
  r.NoOtherKeys();
  return it;
}

FriendInfo ReadFriend(DataObject& r, size_t index) {
  FriendInfo f;
  f._Int_Index = Position(r, "_Int_Index", index);
  f._Int_Type = r.Int("_Int_Type", 0, GameRecords::kFriendTypeCount - 1);
  f._Int_Class = r.Int("_Int_Class", 0);
  f._Int_RequirementSpoonIndex = r.Int("_Int_RequirementSpoonIndex", 0, kSpoonMax);
  f._Int_MaxLevel = r.Int("_Int_MaxLevel", 1);
  f._Str_Name = r.String("_Str_Name", EmptyText::Refused);
  // Income and prices are the base rate times powers of the growth rate, so none of the three
  // may go below 0 (a negative price pays the player for buying).
  f._Double_BaseMPS = r.Double("_Double_BaseMPS", NumberRange::From(0));
  f._Double_BaseRate = r.Double("_Double_BaseRate", NumberRange::Above(0));
  f._Double_WorkDuration = r.Double("_Double_WorkDuration", NumberRange::Above(0));
  f._Double_BaseCost = r.Double("_Double_BaseCost", NumberRange::From(0));
  f._Double_CostPerMPS = r.Double("_Double_CostPerMPS", NumberRange::From(0));
  f._Int_CostPerLevel = r.Int("_Int_CostPerLevel", 0);
  // Thousandths: 1000 already makes every work cycle a fever cycle.
  f._Int_FeverChance = r.Int("_Int_FeverChance", 0, 1000);
  f._Srite_Basic = Sprite(r, "_Srite_Basic");
  r.NoOtherKeys();
  return f;
}

PartTimeInfo ReadPartTime(DataObject& r, size_t index, std::string& name) {
  PartTimeInfo p;
  p._Int_Index = Position(r, "_Int_Index", index);
  name = r.String("name", EmptyText::Refused);
  p._Double_RewardRate = r.Double("_Double_RewardRate", NumberRange::From(0));
  p._Double_BasicCost = r.Double("_Double_BasicCost", NumberRange::From(0));
  // The gem price divides by the work time.
  p._Double_TotalWorkSec = r.Double("_Double_TotalWorkSec", NumberRange::Above(0));
  p._Int_CostImdComp = r.Int("_Int_CostImdComp", 0);
  p._Int_RequirementIndex = r.IntOr("_Int_RequirementIndex", -1, -1);
  if (p._Int_RequirementIndex == p._Int_Index) r.Fail("_Int_RequirementIndex", "a job cannot require itself");
  p._Int_RequireSpoonIndex = r.Int("_Int_RequireSpoonIndex", 0, kSpoonMax);
  // Each level takes 0.5 % off the work time, so level 200 would leave no work at all.
  p._Int_MAXlevel = r.IntOr("_Int_MAXlevel", 100, 1, 199);
  p._Sprite_Icon = Sprite(r, "_Sprite_Icon");
  r.NoOtherKeys();
  return p;
}

LuckyCatEventInfo ReadLuckyCat(DataObject& r, size_t) {
  LuckyCatEventInfo e;
  e.INDEX = r.StringOr("INDEX", "KEY", EmptyText::Refused);
  // -1 for none, otherwise the buff to start.
  e.Reward_Buf = r.Int("Reward_Buf", -1, GameRecords::kBufCount - 1);
  e.Reward_Cash = r.Int("Reward_Cash", 0);
  e.Reward_Money = r.Double("Reward_Money", NumberRange::From(0));
  r.NoOtherKeys();
  return e;
}

// Each friend type's classes fill the type's row in order, class i at element i, so every class
// from 0 up to the highest must be there exactly once.
void CheckFriendClasses(const std::vector<FriendInfo>& friends, const DataArray& list) {
  std::map<std::pair<int, int>, size_t> seen;
  for (size_t i = 0; i < friends.size(); ++i) {
    const auto key = std::make_pair(friends[i]._Int_Type, friends[i]._Int_Class);
    if (auto it = seen.find(key); it != seen.end())
      list.Record(i, "_Str_Name")
          .Fail("_Int_Class", "type " + std::to_string(key.first) + " already has a class " +
                                  std::to_string(key.second) + " (record " + std::to_string(it->second) + ")");
    seen.emplace(key, i);
  }
  for (const auto& [key, index] : seen) {
    if (key.second > 0 && !seen.contains({key.first, key.second - 1}))
      list.Record(index, "_Str_Name")
          .Fail("_Int_Class", "type " + std::to_string(key.first) + " has class " + std::to_string(key.second) +
                                  " but no class " + std::to_string(key.second - 1));
  }
}

// Reads every record of one file; `labelKey` names the field whose text labels a record in
// messages. `check` sees the records and the list once all are read.
template <class Record, class ReadFn, class CheckFn>
std::vector<Record> ReadAll(const std::filesystem::path& dataRoot, const std::string& name, std::string_view labelKey,
                            ReadFn read, CheckFn check) {
  const DataReader doc = DataReader::ReadData(dataRoot, "records/" + name);
  const DataArray list = doc.RootArray(1);
  std::vector<Record> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    DataObject r = list.Record(i, labelKey);
    out.push_back(read(r, i));
  }
  check(out, list);
  return out;
}

template <class Record, class ReadFn>
std::vector<Record> ReadAll(const std::filesystem::path& dataRoot, const std::string& name, std::string_view labelKey,
                            ReadFn read) {
  return ReadAll<Record>(dataRoot, name, labelKey, read, [](const std::vector<Record>&, const DataArray&) {});
}
}  // namespace

GameRecords GameRecords::Load(const std::filesystem::path& dataRoot) {
  GameRecords g;
  g._Arr_LotteryInfo = ReadAll<LotteryInfo>(dataRoot, "lottery.json", "_Str_Name", ReadLottery);
  g._Arr_ItemInfo = ReadAll<ItemInfo>(dataRoot, "items.json", "name", [&g](DataObject& r, size_t i) {
    std::string name;
    ItemInfo it = ReadItem(r, i, name);
    g._Arr_ItemName.push_back(std::move(name));
    return it;
  });
  g._Arr_FriendInfo = ReadAll<FriendInfo>(dataRoot, "friends.json", "_Str_Name", ReadFriend, CheckFriendClasses);
  g._Arr_PartTimeInfo = ReadAll<PartTimeInfo>(dataRoot, "parttime.json", "name", [&g](DataObject& r, size_t i) {
    std::string name;
    PartTimeInfo p = ReadPartTime(r, i, name);
    g._Arr_JobName.push_back(std::move(name));
    return p;
  });
  g._Arr_LuckyCatEventInfo = ReadAll<LuckyCatEventInfo>(dataRoot, "luckycat.json", "INDEX", ReadLuckyCat);
  return g;
}

std::vector<std::string> GameRecords::SpriteNames() const {
  std::vector<std::string> names;
  for (const LotteryInfo& t : _Arr_LotteryInfo) {
    names.insert(names.end(), t._Arr_SlotSprite.begin(), t._Arr_SlotSprite.end());
    names.push_back(t._Sprite_WinSlot);
    names.push_back(t._Sprite_Icon);
  }
  for (const ItemInfo& it : _Arr_ItemInfo) {
    names.push_back(it._Sprite_Item);
    if (!it._Sprite_SubItem.empty()) names.push_back(it._Sprite_SubItem);
  }
  for (const FriendInfo& f : _Arr_FriendInfo) names.push_back(f._Srite_Basic);
  for (const PartTimeInfo& p : _Arr_PartTimeInfo) names.push_back(p._Sprite_Icon);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}
