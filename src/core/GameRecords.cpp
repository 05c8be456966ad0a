#include "core/GameRecords.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::json;

// A value as it was written, short enough to sit in a one-line message.
std::string Shown(const Json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// A number in its shortest everyday form: 0, 2.5, 1e+20.
std::string Number(double v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

// Reads the fields of one record and remembers which keys it used, so that whatever is left
// over at the end can be refused as unknown.
class RecordReader {
public:
  RecordReader(const std::string& file, size_t index, const Json& record)
      : file_(file), index_(index), record_(record) {
    if (!record_.is_object()) FailRecord("expected an object of fields, not " + Shown(record_));
  }

  [[noreturn]] void Fail(std::string_view field, const std::string& what) const {
    throw std::runtime_error(file_ + ": record " + std::to_string(index_) + ": " + std::string(field) + ": " + what);
  }
  [[noreturn]] void FailRecord(const std::string& what) const {
    throw std::runtime_error(file_ + ": record " + std::to_string(index_) + ": " + what);
  }

  bool Has(std::string_view key) const { return record_.contains(key); }

  int Int(std::string_view key) { return IntValue(key, Take(key)); }
  int IntOr(std::string_view key, int fallback) { return Has(key) ? Int(key) : fallback; }
  double Double(std::string_view key) { return NumberValue(key, Take(key)); }
  float Float(std::string_view key) { return static_cast<float>(Double(key)); }
  float FloatOr(std::string_view key, float fallback) { return Has(key) ? Float(key) : fallback; }

  std::string String(std::string_view key, bool allowEmpty = false) { return StringValue(key, Take(key), allowEmpty); }
  std::string StringOr(std::string_view key, const std::string& fallback) {
    return Has(key) ? String(key, true) : fallback;
  }
  std::string Sprite(std::string_view key) { return SpriteValue(key, Take(key)); }

  const Json& List(std::string_view key) {
    const Json& v = Take(key);
    if (!v.is_array()) Fail(key, "expected a list, not " + Shown(v));
    return v;
  }
  std::vector<std::string> SpriteList(std::string_view key) {
    const Json& v = List(key);
    if (v.empty()) Fail(key, "needs at least one sprite name");
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(SpriteValue(Element(key, i), v[i]));
    return out;
  }

  // Integer checks with the field named in the message.
  int AtLeast(std::string_view key, int value, int min) {
    if (value < min) Fail(key, "must be at least " + std::to_string(min) + ", not " + std::to_string(value));
    return value;
  }
  int InRange(std::string_view key, int value, int min, int max) {
    if (value < min || value > max)
      Fail(key,
           "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " + std::to_string(value));
    return value;
  }
  int Position(std::string_view key, int value) {
    if (value < 0 || static_cast<size_t>(value) != index_)
      Fail(key, "must equal the record's position " + std::to_string(index_) + ", not " + std::to_string(value));
    return value;
  }
  double NotNegative(std::string_view key, double value) {
    if (!(value >= 0.0)) Fail(key, "must not be negative, not " + Number(value));
    return value;
  }
  double Positive(std::string_view key, double value) {
    if (!(value > 0.0)) Fail(key, "must be above 0, not " + Number(value));
    return value;
  }

  // Refuses every key no field asked for; `derived` names the ones we work out ourselves.
  void NoOtherKeys(std::initializer_list<std::string_view> derived = {}) const {
    for (const auto& [key, value] : record_.items()) {
      if (std::find(used_.begin(), used_.end(), key) != used_.end()) continue;
      if (std::find(derived.begin(), derived.end(), key) != derived.end())
        Fail(key, "worked out from the other fields at start; leave it out");
      Fail(key, "unknown field");
    }
  }

  static std::string Element(std::string_view key, size_t i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
  }

  int IntValue(std::string_view field, const Json& v) const {
    if (!v.is_number_integer()) Fail(field, "expected a whole number, not " + Shown(v));
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                               : (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))
      Fail(field, "does not fit in 32 bits: " + Shown(v));
    return v.get<int>();
  }

private:
  const Json& Take(std::string_view key) {
    auto it = record_.find(key);
    if (it == record_.end()) Fail(key, "missing");
    used_.emplace_back(key);
    return *it;
  }
  double NumberValue(std::string_view field, const Json& v) const {
    if (!v.is_number()) Fail(field, "expected a number, not " + Shown(v));
    return v.get<double>();
  }
  std::string StringValue(std::string_view field, const Json& v, bool allowEmpty) const {
    if (!v.is_string()) Fail(field, "expected a text, not " + Shown(v));
    std::string s = v.get<std::string>();
    if (s.empty() && !allowEmpty) Fail(field, "must not be empty");
    return s;
  }
  std::string SpriteValue(std::string_view field, const Json& v) const {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(field, "expected a sprite name, not " + Shown(v));
    return v.get<std::string>();
  }

  const std::string& file_;
  size_t index_;
  const Json& record_;
  std::vector<std::string> used_;
};

// The list of records of one file; a missing file, broken JSON or an empty list stop here.
Json ReadList(const std::filesystem::path& path, const std::string& label) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(label + ": cannot open " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  Json doc;
  try {
    doc = Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    throw std::runtime_error(label + ": not valid JSON: " + what);
  }
  if (!doc.is_array()) throw std::runtime_error(label + ": expected a list of records, not " + Shown(doc));
  if (doc.empty()) throw std::runtime_error(label + ": the list of records is empty");
  return doc;
}

// Slots a ticket of this layout kind shows; a grade-0 ticket marks one winning slot for each
// grade below the last, so a ticket can have at most one grade more than it has slots.
int SlotCount(int lotteryType) {
  if (lotteryType <= 1) return 3;
  if (lotteryType <= 3) return 4;
  if (lotteryType == 4) return 5;
  return 6;
}

LotteryInfo ReadLottery(RecordReader& r) {
  LotteryInfo t;
  t._Int_LotteryIndex = r.Position("_Int_LotteryIndex", r.Int("_Int_LotteryIndex"));
  t._Int_LotteryType = r.InRange("_Int_LotteryType", r.Int("_Int_LotteryType"), 0, GameRecords::kLotteryTypeCount - 1);
  t._Int_RequireItemIndex = r.AtLeast("_Int_RequireItemIndex", r.Int("_Int_RequireItemIndex"), -1);
  t._Int_MAXHP = r.AtLeast("_Int_MAXHP", r.Int("_Int_MAXHP"), 1);

  const Json& weights = r.List("_Arr_probabilty");
  long long total = 0;
  for (size_t g = 0; g < weights.size(); ++g) {
    const Json& w = weights[g];
    if (!w.is_number_integer() || (w.is_number_unsigned() ? w.get<unsigned long long>() == 0 : w.get<long long>() <= 0))
      r.Fail(RecordReader::Element("_Arr_probabilty", g), "weight must be a positive integer, not " + Shown(w));
    const int v = r.IntValue(RecordReader::Element("_Arr_probabilty", g), w);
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

  t._Str_Name = r.String("_Str_Name");
  t._Int_MAXRequiredCount = r.AtLeast("_Int_MAXRequiredCount", r.Int("_Int_MAXRequiredCount"), 0);
  t._Int_MAXLevel = r.AtLeast("_Int_MAXLevel", r.Int("_Int_MAXLevel"), 1);
  t._Int_CostIncFactor = r.Int("_Int_CostIncFactor");
  if (t._Int_CostIncFactor == 0) r.Fail("_Int_CostIncFactor", "must not be 0: it divides the cost step");
  t._Int_BackColorIndex =
      r.InRange("_Int_BackColorIndex", r.Int("_Int_BackColorIndex"), 0, GameRecords::kBackColorCount - 1);
  t._Double_BasicPrize = r.Positive("_Double_BasicPrize", r.Double("_Double_BasicPrize"));
  t._Double_IncreaseRate = r.NotNegative("_Double_IncreaseRate", r.Double("_Double_IncreaseRate"));
  t._Arr_SlotSprite = r.SpriteList("_Arr_SlotSprite");
  t._Sprite_WinSlot = r.Sprite("_Sprite_WinSlot");
  t._Sprite_Icon = r.Sprite("_Sprite_Icon");
  r.NoOtherKeys({"_Int_Level", "_Int_TotalAmount", "_Arr_Prize", "_Double_BasicMPS", "_Double_BasicCost"});
  t.InitWithLevel(0);
  return t;
}

ItemInfo ReadItem(RecordReader& r, std::string& name) {
  ItemInfo it;
  it._Int_Index = r.Position("_Int_Index", r.Int("_Int_Index"));
  name = r.String("name");
  it._Int_ObjectIndex = r.AtLeast("_Int_ObjectIndex", r.Int("_Int_ObjectIndex"), 0);
  it._Double_Cost = r.NotNegative("_Double_Cost", r.Double("_Double_Cost"));
  it._Int_CrystalCost = r.AtLeast("_Int_CrystalCost", r.Int("_Int_CrystalCost"), 0);
  it._Int_SpoonIndex = r.InRange("_Int_SpoonIndex", r.Int("_Int_SpoonIndex"), 0, GameRecords::kSpoonIndexCount - 1);
  it._Int_RequirementItem = r.AtLeast("_Int_RequirementItem", r.Int("_Int_RequirementItem"), -1);
  if (it._Int_RequirementItem == it._Int_Index) r.Fail("_Int_RequirementItem", "an item cannot require itself");
  it._Int_RequirementLottery = r.AtLeast("_Int_RequirementLottery", r.IntOr("_Int_RequirementLottery", -1), -1);
  it._Int_RequireSpoonIndex =
      r.InRange("_Int_RequireSpoonIndex", r.Int("_Int_RequireSpoonIndex"), 0, GameRecords::kSpoonIndexCount - 1);
  it._Int_RequirePop = r.AtLeast("_Int_RequirePop", r.Int("_Int_RequirePop"), 0);
  it._Int_SpriteIndex = r.Int("_Int_SpriteIndex");
  it._Int_ObjectCount = r.AtLeast("_Int_ObjectCount", r.IntOr("_Int_ObjectCount", 1), 1);
  it._Float_IconScale = static_cast<float>(r.Positive("_Float_IconScale", r.FloatOr("_Float_IconScale", 1.0f)));
  it._Sprite_Item = r.Sprite("_Sprite_Item");
  it._Sprite_SubItem = r.String("_Sprite_SubItem", true);
  // Stats only ever add up; the purchase pop-up lists the positive ones.
  it._Int_Luk = r.AtLeast("_Int_Luk", r.Int("_Int_Luk"), 0);
  it._Int_Int = r.AtLeast("_Int_Int", r.Int("_Int_Int"), 0);
  it._Int_Will = r.AtLeast("_Int_Will", r.Int("_Int_Will"), 0);
  it._Int_Mood = r.AtLeast("_Int_Mood", r.Int("_Int_Mood"), 0);
  it._Int_Pop = r.AtLeast("_Int_Pop", r.Int("_Int_Pop"), 0);
  r.NoOtherKeys();
  return it;
}

FriendInfo ReadFriend(RecordReader& r) {
  FriendInfo f;
  f._Int_Index = r.Position("_Int_Index", r.Int("_Int_Index"));
  f._Int_Type = r.InRange("_Int_Type", r.Int("_Int_Type"), 0, GameRecords::kFriendTypeCount - 1);
  f._Int_Class = r.AtLeast("_Int_Class", r.Int("_Int_Class"), 0);
  f._Int_RequirementSpoonIndex = r.InRange("_Int_RequirementSpoonIndex", r.Int("_Int_RequirementSpoonIndex"), 0,
                                           GameRecords::kSpoonIndexCount - 1);
  f._Int_MaxLevel = r.AtLeast("_Int_MaxLevel", r.Int("_Int_MaxLevel"), 1);
  f._Str_Name = r.String("_Str_Name");
  f._Double_BaseMPS = r.NotNegative("_Double_BaseMPS", r.Double("_Double_BaseMPS"));
  f._Double_BaseRate = r.Positive("_Double_BaseRate", r.Double("_Double_BaseRate"));
  f._Double_WorkDuration = r.Positive("_Double_WorkDuration", r.Double("_Double_WorkDuration"));
  f._Double_BaseCost = r.NotNegative("_Double_BaseCost", r.Double("_Double_BaseCost"));
  f._Double_CostPerMPS = r.NotNegative("_Double_CostPerMPS", r.Double("_Double_CostPerMPS"));
  f._Int_CostPerLevel = r.AtLeast("_Int_CostPerLevel", r.Int("_Int_CostPerLevel"), 0);
  f._Int_FeverChance = r.AtLeast("_Int_FeverChance", r.Int("_Int_FeverChance"), 0);
  f._Srite_Basic = r.Sprite("_Srite_Basic");
  r.NoOtherKeys();
  return f;
}

PartTimeInfo ReadPartTime(RecordReader& r, std::string& name) {
  PartTimeInfo p;
  p._Int_Index = r.Position("_Int_Index", r.Int("_Int_Index"));
  name = r.String("name");
  p._Double_RewardRate = r.NotNegative("_Double_RewardRate", r.Double("_Double_RewardRate"));
  p._Double_BasicCost = r.NotNegative("_Double_BasicCost", r.Double("_Double_BasicCost"));
  // The gem price divides by the work time.
  p._Double_TotalWorkSec = r.Positive("_Double_TotalWorkSec", r.Double("_Double_TotalWorkSec"));
  p._Int_CostImdComp = r.AtLeast("_Int_CostImdComp", r.Int("_Int_CostImdComp"), 0);
  p._Int_RequirementIndex = r.AtLeast("_Int_RequirementIndex", r.IntOr("_Int_RequirementIndex", -1), -1);
  if (p._Int_RequirementIndex == p._Int_Index) r.Fail("_Int_RequirementIndex", "a job cannot require itself");
  p._Int_RequireSpoonIndex =
      r.InRange("_Int_RequireSpoonIndex", r.Int("_Int_RequireSpoonIndex"), 0, GameRecords::kSpoonIndexCount - 1);
  // Each level takes 0.5 % off the work time, so level 200 would leave no work at all.
  p._Int_MAXlevel = r.InRange("_Int_MAXlevel", r.IntOr("_Int_MAXlevel", 100), 1, 199);
  p._Sprite_Icon = r.Sprite("_Sprite_Icon");
  r.NoOtherKeys();
  return p;
}

LuckyCatEventInfo ReadLuckyCat(RecordReader& r) {
  LuckyCatEventInfo e;
  e.INDEX = r.StringOr("INDEX", "KEY");
  e.Reward_Buf = r.Int("Reward_Buf");
  if (e.Reward_Buf >= GameRecords::kBufCount)
    r.Fail("Reward_Buf", "must be a buff index from 0 to " + std::to_string(GameRecords::kBufCount - 1) +
                             " or negative for none, not " + std::to_string(e.Reward_Buf));
  e.Reward_Cash = r.AtLeast("Reward_Cash", r.Int("Reward_Cash"), 0);
  e.Reward_Money = r.NotNegative("Reward_Money", r.Double("Reward_Money"));
  r.NoOtherKeys();
  return e;
}

// Each friend type's classes fill the type's row in order, class i at element i, so every class
// from 0 up to the highest must be there exactly once.
void CheckFriendClasses(const std::vector<FriendInfo>& friends, const std::string& label) {
  std::map<std::pair<int, int>, size_t> seen;
  for (size_t i = 0; i < friends.size(); ++i) {
    const auto key = std::make_pair(friends[i]._Int_Type, friends[i]._Int_Class);
    if (auto it = seen.find(key); it != seen.end())
      throw std::runtime_error(label + ": record " + std::to_string(i) + ": _Int_Class: type " +
                               std::to_string(key.first) + " already has a class " + std::to_string(key.second) +
                               " (record " + std::to_string(it->second) + ")");
    seen.emplace(key, i);
  }
  for (const auto& [key, index] : seen) {
    if (key.second > 0 && !seen.contains({key.first, key.second - 1}))
      throw std::runtime_error(label + ": record " + std::to_string(index) + ": _Int_Class: type " +
                               std::to_string(key.first) + " has class " + std::to_string(key.second) +
                               " but no class " + std::to_string(key.second - 1));
  }
}

template <class Record, class ReadFn>
std::vector<Record> ReadAll(const std::filesystem::path& dataRoot, const std::string& name, ReadFn read) {
  const std::string label = "data/records/" + name;
  const Json list = ReadList(dataRoot / "records" / name, label);
  std::vector<Record> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    RecordReader r(label, i, list[i]);
    out.push_back(read(r));
  }
  return out;
}
}  // namespace

GameRecords GameRecords::Load(const std::filesystem::path& dataRoot) {
  GameRecords g;
  g._Arr_LotteryInfo = ReadAll<LotteryInfo>(dataRoot, "lottery.json", ReadLottery);
  g._Arr_ItemInfo = ReadAll<ItemInfo>(dataRoot, "items.json", [&g](RecordReader& r) {
    std::string name;
    ItemInfo it = ReadItem(r, name);
    g._Arr_ItemName.push_back(std::move(name));
    return it;
  });
  g._Arr_FriendInfo = ReadAll<FriendInfo>(dataRoot, "friends.json", ReadFriend);
  CheckFriendClasses(g._Arr_FriendInfo, "data/records/friends.json");
  g._Arr_PartTimeInfo = ReadAll<PartTimeInfo>(dataRoot, "parttime.json", [&g](RecordReader& r) {
    std::string name;
    PartTimeInfo p = ReadPartTime(r, name);
    g._Arr_JobName.push_back(std::move(name));
    return p;
  });
  g._Arr_LuckyCatEventInfo = ReadAll<LuckyCatEventInfo>(dataRoot, "luckycat.json", ReadLuckyCat);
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
