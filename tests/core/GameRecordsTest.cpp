/*
 * Checks the record loader against the shipped data and against small JSON sets written to a
 * scratch directory. RecordFiles holds a valid set as editable JSON; a test changes it, calls
 * WriteTo and then has GameRecords::Load read the directory back. The good-path tests compare
 * loaded and derived values. The table-driven suite breaks the set in one way per row and compares
 * the whole error text through ErrorOf. The last two tests write raw text, since a Json value
 * cannot express a syntax error or a number too large to store.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameRecords.h"
#include "platform/io/DataError.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// SG_SOURCE_DIR must come from the build as a string literal. EveryShippedFileLoads is the one
// test that reads this directory; the others load from root_.
fs::path ShippedData() { return fs::path(SG_SOURCE_DIR) / "data"; }

// The smallest data set the loader accepts: two tickets, two items, one friend, two jobs and
// one lucky-cat event.
struct RecordFiles {
  // Four weights are the most a type-0 ticket may carry, because it has 3 slots and at most one
  // grade more than slots. They add up to 1000, which keeps the derived prizes and price easy to
  // work out by hand.
  Json lottery = Json::array({
      {{"_Int_LotteryIndex", 0},
       {"_Int_LotteryType", 0},
       {"_Int_RequireItemIndex", -1},
       {"_Int_MAXHP", 4},
       {"_Arr_probabilty", {1, 10, 100, 889}},
       {"_Str_Name", "Lucky Penny"},
       {"_Int_MAXRequiredCount", 10},
       {"_Int_MAXLevel", 20},
       {"_Int_CostIncFactor", 5},
       {"_Int_BackColorIndex", 0},
       {"_Double_BasicPrize", 10.0},
       {"_Double_IncreaseRate", 0.5},
       {"_Arr_SlotSprite", {"Sprite/Lottery/Slot_0", "Sprite/Lottery/Slot_1"}},
       {"_Sprite_WinSlot", "Sprite/Lottery/Slot_Win"},
       {"_Sprite_Icon", "Sprite/Lottery/Ticket_0"}},
  });
  Json items = Json::array({
      {{"_Int_Index", 0},
       {"name", "Comfy Hoodie"},
       {"_Int_ObjectIndex", 0},
       {"_Double_Cost", 0},
       {"_Int_CrystalCost", 0},
       {"_Int_SpoonIndex", 0},
       {"_Int_RequirementItem", -1},
       {"_Int_RequirementLottery", -1},
       {"_Int_RequireSpoonIndex", 0},
       {"_Int_RequirePop", 0},
       {"_Int_SpriteIndex", 0},
       {"_Int_ObjectCount", 1},
       {"_Float_IconScale", 1.0},
       {"_Sprite_Item", "Sprite/Item/Item_0"},
       {"_Sprite_SubItem", ""},
       {"_Int_Luk", 0},
       {"_Int_Int", 0},
       {"_Int_Will", 0},
       {"_Int_Mood", 0},
       {"_Int_Pop", 0}},
  });
  // One friend of type 0 and class 0 is the base the class cases below build on: classes within a
  // type must be unique and leave no gap. The key _Srite_Basic is spelt the way the loader looks
  // it up, so correcting it here would break every test that loads this set.
  Json friends = Json::array({
      {{"_Int_Index", 0},
       {"_Int_Type", 0},
       {"_Int_Class", 0},
       {"_Int_RequirementSpoonIndex", 0},
       {"_Int_MaxLevel", 50},
       {"_Str_Name", "Ticket Kid"},
       {"_Double_BaseMPS", 2.0},
       {"_Double_BaseRate", 1.2},
       {"_Double_WorkDuration", 4.0},
       {"_Double_BaseCost", 200.0},
       {"_Double_CostPerMPS", 40.0},
       {"_Int_CostPerLevel", 1},
       {"_Int_FeverChance", 50},
       {"_Srite_Basic", "Sprite/Friend/Friend_0"}},
  });
  // The level limit depends on the record: for a job copied from this one, the table below expects
  // a range of 1 to 199. Changing these numbers may therefore change that expected message too.
  Json jobs = Json::array({
      {{"_Int_Index", 0},
       {"name", "Flyer Handout"},
       {"_Double_RewardRate", 0.015},
       {"_Double_BasicCost", 1.0},
       {"_Double_TotalWorkSec", 60.0},
       {"_Int_CostImdComp", 3},
       {"_Int_RequirementIndex", -1},
       {"_Int_RequireSpoonIndex", 0},
       {"_Int_MAXlevel", 100},
       {"_Sprite_Icon", "Sprite/PartTime/Job_0"}},
  });
  // One event is the minimum, since an empty list is refused. A Reward_Buf of -1 is the lowest
  // value in the accepted range of -1 to 3.
  Json luckycat = Json::array({
      {{"INDEX", "CAT_MONEY"}, {"Reward_Buf", -1}, {"Reward_Cash", 0}, {"Reward_Money", 60.0}},
  });

  // Adds a record 1 to three of the lists by copying record 0 and changing a few fields. Each
  // index has to equal the record's position in its list or the load stops. Fields left alone stay
  // equal, so both tickets are called "Lucky Penny" and error messages tell them apart by record
  // number.
  RecordFiles() {
    // A copy by value, not a reference: editing a reference would change record 0 as well, and
    // push_back may move the array's elements.
    Json second = lottery[0];
    second["_Int_LotteryIndex"] = 1;
    // Points at item 1, the mattress appended just below, so the requirement has a target within
    // the set.
    second["_Int_RequireItemIndex"] = 1;
    lottery.push_back(second);
    Json bed = items[0];
    bed["_Int_Index"] = 1;
    bed["name"] = "Old Mattress";
    items.push_back(bed);
    Json walk = jobs[0];
    walk["_Int_Index"] = 1;
    // Job 1 requires job 0, while job 0 keeps -1. The value 0 also differs from the field's
    // default of -1, which the left-out-fields test relies on.
    walk["_Int_RequirementIndex"] = 0;
    jobs.push_back(walk);
  }

  // Replaces whatever the five files held before, so a test that wants a damaged or absent file
  // must change it after this call.
  void WriteTo(const fs::path& root) const {
    // Has to create missing parents too: SetUp leaves root_ absent, and in the parameterised suite
    // the test name contains a slash, which makes root_ itself a nested path.
    fs::create_directories(root / "records");
    // Pointers avoid copying five JSON documents; they stay valid because the members outlive this
    // call.
    const std::pair<const char*, const Json*> files[] = {{"lottery.json", &lottery},
                                                         {"items.json", &items},
                                                         {"friends.json", &friends},
                                                         {"parttime.json", &jobs},
                                                         {"luckycat.json", &luckycat}};
    // The stream is a temporary, so each file is flushed and closed at the end of its statement,
    // before a caller can start loading.
    for (const auto& [name, json] : files) std::ofstream(root / "records" / name) << json->dump(2);
  }
};

// Gives each test its own data root and removes it afterwards. The directory is not created here;
// WriteTo does that when a test needs files.
class RecordsLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // The test name keeps tests apart within one run, and the process id keeps simultaneous runs
    // from deleting each other's files.
    root_ = fs::temp_directory_path() /
            ("sg_records_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // Process ids get reused, so files may remain from an earlier run that was cut short. Removing
    // a path that does not exist is not an error.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The loader's message for `files`, or "(loaded)".
  std::string ErrorOf(const RecordFiles& files) {
    // Expects an empty or reusable root_, and catches std::runtime_error alone. An exception of
    // another kind leaves this function and is reported by the test framework as a failure.
    files.WriteTo(root_);
    try {
      GameRecords::Load(root_);
    } catch (const std::runtime_error& e) {
      // The text is copied into the returned string, so it outlives the exception object.
      return e.what();
    }
    // Every expected message in the table starts with "data/records/", so a broken set that loads
    // after all shows up as a mismatch instead of passing.
    return "(loaded)";
  }

  fs::path root_;
};

TEST_F(RecordsLoad, EveryShippedFileLoads) {
  const GameRecords g = GameRecords::Load(ShippedData());
  // Lower bounds let the shipped lists grow without touching this test; the friend count is exact,
  // so adding a friend means changing it here.
  EXPECT_GE(g._Arr_LotteryInfo.size(), 30u);
  EXPECT_GE(g._Arr_ItemInfo.size(), 59u);
  EXPECT_EQ(g._Arr_FriendInfo.size(), 24u);
  EXPECT_GE(g._Arr_PartTimeInfo.size(), 2u);
  EXPECT_GE(g._Arr_LuckyCatEventInfo.size(), 6u);
  // Names sit in arrays of their own, read with the same index as the info arrays, so the sizes
  // have to agree.
  EXPECT_EQ(g._Arr_ItemName.size(), g._Arr_ItemInfo.size());
  EXPECT_EQ(g._Arr_JobName.size(), g._Arr_PartTimeInfo.size());
  for (const LotteryInfo& t : g._Arr_LotteryInfo) {
    // Priced at load: no ticket may ever be offered for nothing.
    if (t._Int_MAXLevel > 1) {
      // Tickets with a single level are left out because their derived price is 0 by design.
      EXPECT_GT(t._Double_BasicCost, 0.0) << "ticket " << t._Int_LotteryIndex;
    }
    // A LotteryInfo starts with an empty prize table, so equal sizes show that the derivation ran
    // during the load, with one prize per grade.
    EXPECT_EQ(t._Arr_Prize.size(), t._Arr_probabilty.size());
    // -1 is the level of a fresh LotteryInfo; deriving prizes and prices must leave it as it was.
    EXPECT_EQ(t._Int_Level, -1);
  }
}

TEST_F(RecordsLoad, ReadsEveryFieldOfARecord) {
  RecordFiles files;
  files.WriteTo(root_);
  const GameRecords g = GameRecords::Load(root_);
  // Record 1 is the one whose index and required item were changed, so reading record 0 by mistake
  // would fail the next checks.
  const LotteryInfo& t = g._Arr_LotteryInfo[1];
  EXPECT_EQ(t._Int_LotteryIndex, 1);
  EXPECT_EQ(t._Int_RequireItemIndex, 1);
  EXPECT_EQ(t._Int_MAXHP, 4);
  EXPECT_EQ(t._Arr_probabilty, (std::vector<int>{1, 10, 100, 889}));
  EXPECT_EQ(t._Str_Name, "Lucky Penny");
  EXPECT_EQ(t._Arr_SlotSprite.size(), 2u);
  EXPECT_EQ(t._Sprite_WinSlot, "Sprite/Lottery/Slot_Win");
  // Derived, not read from the file. The weights total 1000, so the prizes are 10000, 1000, 100
  // and 10, the last because 1000 / 889 is 1 in whole numbers. The average per ticket is (10000 +
  // 10000 + 10000 + 8890) / 1000 = 38.89. Times the required count of 10 plus 2 / 5, which is 0 in
  // whole numbers, times 2, that gives 777.8.
  EXPECT_NEAR(t._Double_BasicCost, 777.8, 1e-9);
  EXPECT_EQ(g._Arr_ItemName[1], "Old Mattress");
  EXPECT_EQ(g._Arr_FriendInfo[0]._Srite_Basic, "Sprite/Friend/Friend_0");
  EXPECT_EQ(g._Arr_FriendInfo[0]._Int_FeverChance, 50);
  EXPECT_EQ(g._Arr_PartTimeInfo[1]._Int_RequirementIndex, 0);
  EXPECT_EQ(g._Arr_LuckyCatEventInfo[0].INDEX, "CAT_MONEY");
  EXPECT_EQ(g._Arr_LuckyCatEventInfo[0].Reward_Money, 60.0);
}

TEST_F(RecordsLoad, FieldsWithTheirOwnDefaultMayBeLeftOut) {
  RecordFiles files;
  // Record 1 is trimmed while record 0 stays complete. Most other fields have no such fallback:
  // leaving out a ticket's name, for instance, stops the load.
  for (const char* key : {"_Int_RequirementLottery", "_Int_ObjectCount", "_Float_IconScale"}) files.items[1].erase(key);
  for (const char* key : {"_Int_RequirementIndex", "_Int_MAXlevel"}) files.jobs[1].erase(key);
  files.luckycat[0].erase("INDEX");
  files.WriteTo(root_);
  const GameRecords g = GameRecords::Load(root_);
  EXPECT_EQ(g._Arr_ItemInfo[1]._Int_RequirementLottery, -1);
  EXPECT_EQ(g._Arr_ItemInfo[1]._Int_ObjectCount, 1);
  EXPECT_EQ(g._Arr_ItemInfo[1]._Float_IconScale, 1.0f);
  // The set had 0 here before the key was erased, so -1 can come from nowhere but the default.
  EXPECT_EQ(g._Arr_PartTimeInfo[1]._Int_RequirementIndex, -1);
  EXPECT_EQ(g._Arr_PartTimeInfo[1]._Int_MAXlevel, 100);
  EXPECT_EQ(g._Arr_LuckyCatEventInfo[0].INDEX, "KEY");
}

TEST_F(RecordsLoad, ListsEverySpriteOnce) {
  RecordFiles files;
  // Gives one item a second sprite that no other record uses, so the list must also draw on this
  // field.
  files.items[1]["_Sprite_SubItem"] = "Sprite/Item/Item_1_Sub";
  files.WriteTo(root_);
  const std::vector<std::string> names = GameRecords::Load(root_).SpriteNames();
  // The expected order is alphabetical, not file order. Records made by copying share their
  // sprites, so the two tickets together add four names, not eight, and both jobs add one.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Sprite/Friend/Friend_0", "Sprite/Item/Item_0", "Sprite/Item/Item_1_Sub",
                                      "Sprite/Lottery/Slot_0", "Sprite/Lottery/Slot_1", "Sprite/Lottery/Slot_Win",
                                      "Sprite/Lottery/Ticket_0", "Sprite/PartTime/Job_0"}));
}

// One row of the table: a label that becomes part of the test name, an edit that spoils a valid
// set, and the exact message the loader must give.
struct BrokenCase {
  const char* what;
  std::function<void(RecordFiles&)> breakIt;
  const char* message;
};

// RecordsLoad is a plain fixture, so the parameter support has to be mixed in separately for
// TEST_P to work.
class RecordsBroken : public RecordsLoad, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(RecordsBroken, StopsWithOneLineNamingFileRecordAndField) {
  RecordFiles files;
  // The edit works on the in-memory set and has to come before ErrorOf, which writes the files.
  GetParam().breakIt(files);
  const std::string message = ErrorOf(files);
  EXPECT_EQ(message, GetParam().message);
  // The comparison above already fixes the text, so this guards the table itself: an expected
  // message with a line break in it would fail here.
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

// Messages name files as "data/records/..." even though these are loaded from a temporary root,
// which is what makes exact comparison possible. The quoted name after the record number is
// missing when the record has no usable name. Keep a new row to one fault where possible, because
// the loader stops at one message.
const BrokenCase kBroken[] = {
    {"zero weight", [](RecordFiles& f) { f.lottery[1]["_Arr_probabilty"][1] = 0; },
     "data/records/lottery.json: record 1 (\"Lucky Penny\"): _Arr_probabilty[1]: expected a whole number from 1 up, not 0"},
    {"fractional weight", [](RecordFiles& f) { f.lottery[0]["_Arr_probabilty"][2] = 2.5; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_probabilty[2]: expected a whole number from 1 up, not 2.5"},
    {"negative weight", [](RecordFiles& f) { f.lottery[0]["_Arr_probabilty"][0] = -1; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_probabilty[0]: expected a whole number from 1 up, not -1"},
    {"weights overflow",
     [](RecordFiles& f) {
       // Each weight fits an int by itself, but the sum is 4000000001, past 2147483647. Three
       // entries satisfy the minimum of three grades, so the total is the one thing wrong.
       f.lottery[0]["_Arr_probabilty"] = {2000000000, 2000000000, 1};
     },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_probabilty: the weights add up to more than 2147483647"},
    {"two grades",
     [](RecordFiles& f) {
       // A braced list of numbers becomes a JSON array. Both weights are valid on their own; the
       // count is what fails.
       f.lottery[1]["_Arr_probabilty"] = {1, 99};
     },
     "data/records/lottery.json: record 1 (\"Lucky Penny\"): _Arr_probabilty: needs at least 3 grades, has 2"},
    {"more grades than slots allow",
     [](RecordFiles& f) {
       // Five valid weights against a limit of 3 slots + 1 = 4 grades.
       f.lottery[0]["_Arr_probabilty"] = {1, 2, 3, 4, 90};
     },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_probabilty: a type-0 ticket has 3 slots, so at most 4 grades, not 5"},
    {"weights not a list", [](RecordFiles& f) { f.lottery[0]["_Arr_probabilty"] = "1,10,100"; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_probabilty: expected a list, not \"1,10,100\""},
    {"cost factor zero", [](RecordFiles& f) { f.lottery[1]["_Int_CostIncFactor"] = 0; },
     "data/records/lottery.json: record 1 (\"Lucky Penny\"): _Int_CostIncFactor: expected a whole number from 1 up, not 0"},
    // A negative factor makes later levels cost less than nothing: buying would pay the player.
    {"cost factor negative", [](RecordFiles& f) { f.lottery[0]["_Int_CostIncFactor"] = -3; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_CostIncFactor: expected a whole number from 1 up, not -3"},
    // With no required count, the early levels of a slow-growing ticket would be free.
    {"required count zero", [](RecordFiles& f) { f.lottery[0]["_Int_MAXRequiredCount"] = 0; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_MAXRequiredCount: expected a whole number from 1 up, "
     "not 0"},
    {"negative increase rate", [](RecordFiles& f) { f.lottery[0]["_Double_IncreaseRate"] = -0.5; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Double_IncreaseRate: expected a number from 0 up, not -0.5"},
    {"negative friend price", [](RecordFiles& f) { f.friends[0]["_Double_CostPerMPS"] = -40; },
     "data/records/friends.json: record 0 (\"Ticket Kid\"): _Double_CostPerMPS: expected a number from 0 up, not -40"},
    {"fever chance past always", [](RecordFiles& f) { f.friends[0]["_Int_FeverChance"] = 1001; },
     "data/records/friends.json: record 0 (\"Ticket Kid\"): _Int_FeverChance: expected a whole number from 0 to 1000, "
     "not 1001"},
    {"negative job price", [](RecordFiles& f) { f.jobs[0]["_Double_BasicCost"] = -1; },
     "data/records/parttime.json: record 0 (\"Flyer Handout\"): _Double_BasicCost: expected a number from 0 up, not -1"},
    {"negative item price", [](RecordFiles& f) { f.items[1]["_Double_Cost"] = -10; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Double_Cost: expected a number from 0 up, not -10"},
    {"icon scale as text", [](RecordFiles& f) { f.items[1]["_Float_IconScale"] = "big"; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Float_IconScale: expected a number above 0, not \"big\""},
    {"buff index text", [](RecordFiles& f) { f.luckycat[0]["Reward_Buf"] = "none"; },
     "data/records/luckycat.json: record 0 (\"CAT_MONEY\"): Reward_Buf: expected a whole number from -1 to 3, not \"none\""},
    {"misspelt item field", [](RecordFiles& f) { f.items[1]["_Int_Pirce"] = 3; },
     "data/records/items.json: record 1 (\"Old Mattress\"): unknown field \"_Int_Pirce\""},
    {"max level zero", [](RecordFiles& f) { f.lottery[0]["_Int_MAXLevel"] = 0; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_MAXLevel: expected a whole number from 1 up, not 0"},
    {"record out of place", [](RecordFiles& f) { f.lottery[1]["_Int_LotteryIndex"] = 4; },
     "data/records/lottery.json: record 1 (\"Lucky Penny\"): _Int_LotteryIndex: must equal the record's position 1, not 4"},
    {"type without art", [](RecordFiles& f) { f.lottery[0]["_Int_LotteryType"] = 6; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_LotteryType: expected a whole number from 0 to 5, not 6"},
    {"back colour without tint", [](RecordFiles& f) { f.lottery[0]["_Int_BackColorIndex"] = -1; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_BackColorIndex: expected a whole number from 0 to 5, not -1"},
    {"no hit points", [](RecordFiles& f) { f.lottery[0]["_Int_MAXHP"] = 0; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Int_MAXHP: expected a whole number from 1 up, not 0"},
    {"missing name", [](RecordFiles& f) { f.lottery[1].erase("_Str_Name"); },
     "data/records/lottery.json: record 1: _Str_Name: missing: expected a non-empty text"},
    {"prize as text", [](RecordFiles& f) { f.lottery[0]["_Double_BasicPrize"] = "ten"; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Double_BasicPrize: expected a number above 0, not \"ten\""},
    {"empty slot sprite", [](RecordFiles& f) { f.lottery[0]["_Arr_SlotSprite"][1] = ""; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Arr_SlotSprite[1]: expected a non-empty text, not \"\""},
    {"derived field authored", [](RecordFiles& f) { f.lottery[0]["_Double_BasicMPS"] = 40.0; },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): _Double_BasicMPS: worked out from the other fields at start; leave it out"},
    {"misspelt field",
     [](RecordFiles& f) {
       // The real key, _Arr_probabilty, stays in the record, so nothing is missing and the extra
       // key is what gets reported.
       f.lottery[0]["_Arr_probability"] = {1, 2, 3};
     },
     "data/records/lottery.json: record 0 (\"Lucky Penny\"): unknown field \"_Arr_probability\""},
    {"record not an object", [](RecordFiles& f) { f.lottery[1] = 7; },
     "data/records/lottery.json: record 1: expected an object of fields, not 7"},
    {"file not a list", [](RecordFiles& f) { f.lottery = Json::object(); },
     "data/records/lottery.json: expected a list of at least 1 element, not {}"},
    {"empty file", [](RecordFiles& f) { f.luckycat = Json::array(); },
     "data/records/luckycat.json: expected a list of at least 1 element, not 0 elements"},
    {"item level as fraction", [](RecordFiles& f) { f.items[1]["_Int_Pop"] = 1.5; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Int_Pop: expected a whole number from 0 up, not 1.5"},
    {"item out of place", [](RecordFiles& f) { f.items[1]["_Int_Index"] = 0; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Int_Index: must equal the record's position 1, not 0"},
    {"item requires itself", [](RecordFiles& f) { f.items[1]["_Int_RequirementItem"] = 1; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Int_RequirementItem: an item cannot require itself"},
    {"item spoon beyond the art", [](RecordFiles& f) { f.items[1]["_Int_RequireSpoonIndex"] = 8; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Int_RequireSpoonIndex: expected a whole number from 0 to 7, not 8"},
    {"item without parts", [](RecordFiles& f) { f.items[1]["_Int_ObjectCount"] = 0; },
     "data/records/items.json: record 1 (\"Old Mattress\"): _Int_ObjectCount: expected a whole number from 1 up, not 0"},
    {"item with no name", [](RecordFiles& f) { f.items[0]["name"] = ""; },
     "data/records/items.json: record 0: name: expected a non-empty text, not \"\""},
    {"negative stat", [](RecordFiles& f) { f.items[0]["_Int_Luk"] = -3; },
     "data/records/items.json: record 0 (\"Comfy Hoodie\"): _Int_Luk: expected a whole number from 0 up, not -3"},
    {"stat too big", [](RecordFiles& f) { f.items[0]["_Int_Mood"] = 4000000000LL; },
     "data/records/items.json: record 0 (\"Comfy Hoodie\"): _Int_Mood: expected a whole number from 0 up, not 4000000000"},
    {"friend type beyond the actors", [](RecordFiles& f) { f.friends[0]["_Int_Type"] = 4; },
     "data/records/friends.json: record 0 (\"Ticket Kid\"): _Int_Type: expected a whole number from 0 to 3, not 4"},
    {"friend that never works", [](RecordFiles& f) { f.friends[0]["_Double_WorkDuration"] = 0; },
     "data/records/friends.json: record 0 (\"Ticket Kid\"): _Double_WorkDuration: expected a number above 0, not 0"},
    {"friend sprite misspelt",
     [](RecordFiles& f) {
       // This record ends up with two faults, a missing key and an unknown one. The expected
       // message names the missing key, so that check has to win over the unknown-field check.
       f.friends[0].erase("_Srite_Basic");
       f.friends[0]["_Sprite_Basic"] = "x";
     },
     "data/records/friends.json: record 0 (\"Ticket Kid\"): _Srite_Basic: missing: expected a non-empty text"},
    {"friend class twice",
     [](RecordFiles& f) {
       Json copy = f.friends[0];
       // Without this the copy would still say index 0 at position 1, and the position check could
       // stop the load before the class check is reached.
       copy["_Int_Index"] = 1;
       f.friends.push_back(copy);
     },
     "data/records/friends.json: record 1 (\"Ticket Kid\"): _Int_Class: type 0 already has a class 0 (record 0)"},
    {"friend class skipped",
     [](RecordFiles& f) {
       Json copy = f.friends[0];
       copy["_Int_Index"] = 1;
       // Type 0 then has classes 0 and 2. The message blames the record after the gap and names
       // the class that is absent.
       copy["_Int_Class"] = 2;
       f.friends.push_back(copy);
     },
     "data/records/friends.json: record 1 (\"Ticket Kid\"): _Int_Class: type 0 has class 2 but no class 1"},
    {"job without work", [](RecordFiles& f) { f.jobs[1]["_Double_TotalWorkSec"] = 0.0; },
     "data/records/parttime.json: record 1 (\"Flyer Handout\"): _Double_TotalWorkSec: expected a number above 0, not 0.0"},
    {"job levels past the work", [](RecordFiles& f) { f.jobs[1]["_Int_MAXlevel"] = 200; },
     "data/records/parttime.json: record 1 (\"Flyer Handout\"): _Int_MAXlevel: expected a whole number from 1 to 199, not 200"},
    {"job requires itself", [](RecordFiles& f) { f.jobs[1]["_Int_RequirementIndex"] = 1; },
     "data/records/parttime.json: record 1 (\"Flyer Handout\"): _Int_RequirementIndex: a job cannot require itself"},
    {"buff that does not exist", [](RecordFiles& f) { f.luckycat[0]["Reward_Buf"] = 4; },
     "data/records/luckycat.json: record 0 (\"CAT_MONEY\"): Reward_Buf: expected a whole number from -1 to 3, not 4"},
    {"negative gems", [](RecordFiles& f) { f.luckycat[0]["Reward_Cash"] = -5; },
     "data/records/luckycat.json: record 0 (\"CAT_MONEY\"): Reward_Cash: expected a whole number from 0 up, not -5"},
};

// Runs the test once per table row, and the function below turns each label into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(Records, RecordsBroken, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                           // Test names may hold letters, digits and underscores, so "zero weight"
                           // becomes "zero_weight". Two labels that differ just in punctuation
                           // would collide, and names within a suite must be unique.
                           std::string name;
                           // Walks the label up to its terminating zero. The cast to unsigned char
                           // matters because isalnum is undefined for negative char values.
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST_F(RecordsLoad, MissingFileNamesIt) {
  RecordFiles files;
  files.WriteTo(root_);
  // Removed after a full write, so the other four files are valid and the absent one is the sole
  // reason to fail.
  fs::remove(root_ / "records" / "friends.json");
  try {
    GameRecords::Load(root_);
    FAIL() << "loaded without friends.json";
  } catch (const std::runtime_error& e) {
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
    // What follows "cannot open " is left unchecked.
    EXPECT_EQ(std::string(e.what()).rfind("data/records/friends.json: cannot open ", 0), 0u) << e.what();
  }
}

TEST_F(RecordsLoad, BrokenJsonNamesTheFileOnOneLine) {
  RecordFiles files;
  files.WriteTo(root_);
  // Overwrites the valid file. The second comma is the 19th character of the line, which is the
  // column the message must give; [0] is the record being read at that point.
  std::ofstream(root_ / "records" / "parttime.json") << "[{\"_Int_Index\": 0,,}]";
  try {
    GameRecords::Load(root_);
    FAIL() << "loaded broken JSON";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "data/records/parttime.json: line 1, column 19: [0]: not valid JSON: syntax error while parsing object key - "
              "unexpected ','; expected string literal");
  }
}

// A number no field can hold used to escape as the JSON library's own message, naming neither
// the file nor the field.
TEST_F(RecordsLoad, NumberBeyondAnyFieldNamesFileAndField) {
  RecordFiles files;
  files.WriteTo(root_);
  // 1e400 is beyond the largest double, about 1.8e308. It starts at column 35 of the third line,
  // and the message must point there. Both records also lack most of their fields, yet the number
  // is what gets reported, so parsing has to fail before any record is checked.
  std::ofstream(root_ / "records" / "items.json")
      << "[\n{\"_Int_Index\": 0},\n{\"_Int_Index\": 1, \"_Double_Cost\": 1e400}\n]";
  try {
    GameRecords::Load(root_);
    FAIL() << "loaded 1e400";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "data/records/items.json: line 3, column 35: [1]._Double_Cost: not valid JSON: the number 1e400 is too "
              "large");
  }
}

}  // namespace
