#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "platform/anim/AnimatorController.h"

// The cross-references the shipped records and room files must keep, checked on the real data.
namespace {
namespace fs = std::filesystem;

// SG_SOURCE_DIR has to be defined by the build as a string; the records are read from the data
// directory below it.
fs::path DataRoot() { return fs::path(SG_SOURCE_DIR) / "data"; }

// One placed object of a room as the room file describes it.
struct PlacedObject {
  std::string cls;
  std::string tag;
  int parts = 0;
  int subParts = 0;
  bool animated = false;
};

class ContentRules : public ::testing::Test {
protected:
  // Fills rooms_ and objects_ side by side, so one room number indexes both. Objects keep the
  // order of the room's item list, because _Int_ObjectIndex counts positions in that list.
  void SetUp() override {
    g_ = GameRecords::Load(DataRoot());
    for (int room = 0; room < 3; ++room) {
      rooms_.push_back(RoomTuning::Load(DataRoot(), room));
      std::vector<PlacedObject> objects;
      for (const ItemObjectTuning& o : rooms_.back().items._Arr_Items) {
        PlacedObject p;
        p.cls = o.className;
        p.tag = o.tag;
        p.parts = o.parts;
        p.subParts = o.subParts;
        p.animated = o.animated;
        objects.push_back(p);
      }
      objects_.push_back(objects);
    }
  }

  // at() turns a bad index into an exception instead of a read outside the vector. A negative
  // index is caught too, since the cast makes it a huge number.
  const ItemInfo& Item(int i) const { return g_._Arr_ItemInfo.at(static_cast<size_t>(i)); }
  const LotteryInfo& Ticket(int i) const { return g_._Arr_LotteryInfo.at(static_cast<size_t>(i)); }
  // An object index means something only within its own room, so the room is looked up first:
  // index 0 in room 1 is another object than index 0 in room 0.
  const PlacedObject& ObjectOf(const ItemInfo& it) const {
    return objects_.at(static_cast<size_t>(it.GetRoomNum())).at(static_cast<size_t>(it._Int_ObjectIndex));
  }
  int ItemCount() const { return static_cast<int>(g_._Arr_ItemInfo.size()); }
  int TicketCount() const { return static_cast<int>(g_._Arr_LotteryInfo.size()); }
  // The highest class of each friend type.
  std::map<int, int> LastClass() const {
    std::map<int, int> last;
    // A type seen for the first time starts from 0, the value the map creates for a new key.
    for (const FriendInfo& f : g_._Arr_FriendInfo) last[f._Int_Type] = std::max(last[f._Int_Type], f._Int_Class);
    return last;
  }

  GameRecords g_;
  std::vector<RoomTuning> rooms_;
  std::vector<std::vector<PlacedObject>> objects_;
};

// Maps an item's index to the class tier it grants; an item not listed must have tier 0. The map
// iterates by rising index, which is store order.
const std::map<int, int> kSpoonItems = {{5, 1}, {11, 2}, {18, 3}, {26, 4}, {36, 5}, {46, 6}, {57, 7}};

// --- tickets ---------------------------------------------------------------------------------

TEST_F(ContentRules, TicketsSitAtTheirIndexAndTheFirstNeedsNothing) {
  ASSERT_GE(TicketCount(), 30);
  for (int i = 0; i < TicketCount(); ++i) EXPECT_EQ(Ticket(i)._Int_LotteryIndex, i);
  // Ticket 0 is handed out on the first run, so it must not wait for anything.
  EXPECT_EQ(Ticket(0)._Int_RequireItemIndex, -1);
}

TEST_F(ContentRules, EveryLaterTicketNamesARealItem) {
  for (int i = 1; i < TicketCount(); ++i) {
    // Only ticket 0 may have -1 here. For a later ticket it would mean an item that can never be
    // owned.
    EXPECT_GE(Ticket(i)._Int_RequireItemIndex, 0) << "ticket " << i << " could never unlock";
    EXPECT_LT(Ticket(i)._Int_RequireItemIndex, ItemCount()) << "ticket " << i;
  }
}

TEST_F(ContentRules, TicketTwentySevenIsTheFirstRoomsGoalAndTwentyEightOpensTheSecond) {
  ASSERT_GT(TicketCount(), 28);
  EXPECT_EQ(Item(46)._Int_RequirementLottery, 27);
  // Item 46 itself waits for ticket 27 at its top level, and each ticket waits for the one before
  // it. If one of these tickets needed item 46, neither could ever open.
  for (int i = 1; i <= 27; ++i)
    EXPECT_LE(Ticket(i)._Int_RequireItemIndex, 45) << "ticket " << i << " of room 0 waits for a later room";
  // Ticket 28 is given at level 1 when room 1 opens; its item must be owned by then.
  EXPECT_LE(Ticket(28)._Int_RequireItemIndex, 46);
  for (int i = 29; i < TicketCount(); ++i)
    EXPECT_GE(Ticket(i)._Int_RequireItemIndex, 46) << "ticket " << i << " belongs to rooms 1 and 2";
}

TEST_F(ContentRules, TicketOddsFitTheirSlotsAndPrices) {
  for (const LotteryInfo& t : g_._Arr_LotteryInfo) {
    // Types 0 and 1 have 3 slots, 2 and 3 have 4, type 4 has 5 and the rest 6. A ticket may have
    // one grade more than slots, so type 2 allows 3 to 5 grades.
    const int slots = t._Int_LotteryType <= 1 ? 3 : t._Int_LotteryType <= 3 ? 4 : t._Int_LotteryType == 4 ? 5 : 6;
    const int grades = static_cast<int>(t._Arr_probabilty.size());
    EXPECT_GE(grades, 3) << "ticket " << t._Int_LotteryIndex;
    EXPECT_LE(grades, slots + 1) << "ticket " << t._Int_LotteryIndex;
    // The entries are relative weights, so their sum is not checked, but a weight of 0 would make
    // a grade that is never drawn.
    for (int w : t._Arr_probabilty) EXPECT_GT(w, 0) << "ticket " << t._Int_LotteryIndex;
    EXPECT_NE(t._Int_CostIncFactor, 0) << "ticket " << t._Int_LotteryIndex;
    EXPECT_GE(t._Int_MAXLevel, 1) << "ticket " << t._Int_LotteryIndex;
  }
}

TEST_F(ContentRules, TicketArtIndicesStayInRange) {
  for (const LotteryInfo& t : g_._Arr_LotteryInfo) {
    EXPECT_GE(t._Int_LotteryType, 0);
    EXPECT_LT(t._Int_LotteryType, GameRecords::kLotteryTypeCount) << "ticket " << t._Int_LotteryIndex;
    EXPECT_GE(t._Int_BackColorIndex, 0);
    EXPECT_LT(t._Int_BackColorIndex, GameRecords::kBackColorCount) << "ticket " << t._Int_LotteryIndex;
  }
}

// --- items -----------------------------------------------------------------------------------

TEST_F(ContentRules, ItemsFillTheThreeRoomsByIndex) {
  ASSERT_GE(ItemCount(), 59);
  std::map<int, int> perRoom;
  for (const ItemInfo& it : g_._Arr_ItemInfo) ++perRoom[it.GetRoomNum()];
  // Rooms 0 and 1 have exact counts: 47 + 11 = 58 items, as many as the indices 0 to 57 that end
  // with the room 2 key. Room 2 has a minimum only and may grow.
  EXPECT_EQ(perRoom[0], 47);
  EXPECT_EQ(perRoom[1], 11);
  EXPECT_GE(perRoom[2], 8);
  for (const ItemInfo& it : g_._Arr_ItemInfo) {
    const std::vector<PlacedObject>& objects = objects_[static_cast<size_t>(it.GetRoomNum())];
    // Stops the test before ObjectOf would throw on an index past the room's list.
    ASSERT_LT(it._Int_ObjectIndex, static_cast<int>(objects.size())) << "item " << it._Int_Index << " has no object";
    const PlacedObject& o = ObjectOf(it);
    // Tables are left out: for those of the first room, the friend table test below sets its own
    // rule for _Int_ObjectCount.
    if (o.cls != "Item_Table") {
      EXPECT_LE(it._Int_ObjectCount, o.parts) << "item " << it._Int_Index << " shows more parts than its object has";
    }
    if (!it._Sprite_SubItem.empty()) {
      EXPECT_GT(o.subParts, 0) << "item " << it._Int_Index
                               << " has a secondary sprite but its object no secondary parts";
    }
    // A negative value means no requirement. An item may depend on its own room or an earlier one,
    // since a later room's items cannot be owned yet.
    if (it._Int_RequirementItem >= 0) {
      EXPECT_LE(Item(it._Int_RequirementItem).GetRoomNum(), it.GetRoomNum()) << "item " << it._Int_Index;
    }
  }
}

TEST_F(ContentRules, ItemZeroIsTheStartingOutfitThatNeedsNothing) {
  const ItemInfo& first = Item(0);
  EXPECT_EQ(first._Int_SpoonIndex, 0);
  EXPECT_EQ(first._Int_RequirementItem, -1);
  EXPECT_EQ(first._Int_RequirementLottery, -1);
  EXPECT_EQ(first._Int_RequireSpoonIndex, 0);
  EXPECT_LE(first._Int_RequirePop, 0);
}

TEST_F(ContentRules, ClassTiersComeFromTheSevenOutfitsOnObjectZero) {
  for (const ItemInfo& it : g_._Arr_ItemInfo) {
    auto spoon = kSpoonItems.find(it._Int_Index);
    // Checks both directions: item 18 must grant tier 3, and an unlisted item such as 19 must
    // grant none.
    EXPECT_EQ(it._Int_SpoonIndex, spoon == kSpoonItems.end() ? 0 : spoon->second) << "item " << it._Int_Index;
    if (spoon != kSpoonItems.end()) {
      EXPECT_EQ(it._Int_ObjectIndex, 0) << "item " << it._Int_Index;
    }
  }
  // The last owned outfit decides, so buying in store order must never lower the class.
  int previous = 0;
  // This loop checks the table itself, while the one above ties the records to it.
  for (const auto& [index, spoon] : kSpoonItems) {
    EXPECT_GT(spoon, previous);
    previous = spoon;
  }
}

TEST_F(ContentRules, TheRoomOneKeyNeedsTicketTwentySevenTheWholeRoomAndTheLastFriendsOfRoomZero) {
  const ItemInfo& key = Item(46);
  EXPECT_EQ(key._Int_RequirementLottery, 27);
  // The store alert walks the plain fields too: they must agree with the key's own check.
  EXPECT_EQ(key._Int_RequirementItem, 45);
  EXPECT_LE(key._Int_RequireSpoonIndex, 5);
  // The key waits for friends 12 to 15 at their top, so they must be the last class a player
  // can buy in room 0 (class tier 5 at most); the classes after them open with the key's tier.
  std::set<int> types;
  for (int i = 12; i <= 15; ++i) {
    ASSERT_LT(i, static_cast<int>(g_._Arr_FriendInfo.size()));
    const FriendInfo& f = g_._Arr_FriendInfo[static_cast<size_t>(i)];
    EXPECT_LE(f._Int_RequirementSpoonIndex, 5) << "friend " << i << " cannot be bought in room 0";
    for (const FriendInfo& later : g_._Arr_FriendInfo)
      if (later._Int_Type == f._Int_Type && later._Int_Class > f._Int_Class) {
        EXPECT_GE(later._Int_RequirementSpoonIndex, 6) << "friend " << later._Int_Index << " opens in room 0, after friend " << i;
      }
    types.insert(f._Int_Type);
  }
  EXPECT_EQ(types.size(), 4u);
}

TEST_F(ContentRules, TheRoomTwoKeyIsTheLastOutfitOfRoomOne) {
  const ItemInfo& key = Item(57);
  EXPECT_EQ(key._Int_ObjectIndex, 0);
  EXPECT_EQ(key._Int_SpoonIndex, 7);
  EXPECT_EQ(key._Int_RequirementItem, 56);
  // Tickets up to 27 belong to the first room, so 28 is the lowest that fits.
  EXPECT_GE(key._Int_RequirementLottery, 28) << "the room 2 key should wait for a room 1 ticket";
  for (int i = 47; i < 57; ++i) EXPECT_LT(i, ItemCount());
}

TEST_F(ContentRules, ItemTwentyThreeShowsThreePartsThenFour) {
  const PlacedObject& shelf = ObjectOf(Item(23));
  EXPECT_GE(shelf.parts, 4);
  EXPECT_EQ(Item(26)._Int_SpoonIndex, 4);
  // More than one part: its purchase flies a picture to each part.
  EXPECT_GE(Item(23)._Int_ObjectCount, 2);
}

TEST_F(ContentRules, ItemThirtyFiveIsAClosetAndItemFifteenAnimatesWithIt) {
  const PlacedObject& closet = ObjectOf(Item(35));
  EXPECT_EQ(closet.cls, "Item_Closet");
  EXPECT_GE(closet.parts, 2) << "part 0 moves to where part 1 sits";
  EXPECT_TRUE(ObjectOf(Item(15)).animated);
  EXPECT_NE(Item(15)._Int_ObjectIndex, Item(35)._Int_ObjectIndex);
  // Item 35 is the exception: another first-room item placed on an Item_Closet has to keep to one
  // part.
  for (const ItemInfo& it : g_._Arr_ItemInfo)
    if (it._Int_Index != 35 && it.GetRoomNum() == 0 && ObjectOf(it).cls == "Item_Closet") {
      EXPECT_EQ(it._Int_ObjectCount, 1) << "item " << it._Int_Index << " shares the closet";
    }
}

TEST_F(ContentRules, ObjectsOneAndFourOfTheFirstRoomAreFriendTables) {
  const std::vector<PlacedObject>& room0 = objects_[0];
  for (size_t i = 0; i < room0.size(); ++i) {
    const bool table = i == 1 || i == 4;
    // Compares two conditions, so the test also fails when an object other than 1 and 4 is a
    // table.
    EXPECT_EQ(room0[i].cls == "Item_Table", table) << "object " << i;
    if (table) {
      EXPECT_EQ(room0[i].parts, GameRecords::kFriendTypeCount) << "one part per friend actor";
    }
  }
  for (const ItemInfo& it : g_._Arr_ItemInfo)
    if (it.GetRoomNum() == 0 && (it._Int_ObjectIndex == 1 || it._Int_ObjectIndex == 4)) {
      EXPECT_GE(it._Int_ObjectCount, 2) << "item " << it._Int_Index << " flies one picture per owned friend";
    }
}

TEST_F(ContentRules, SpoonTaggedObjectsOnlyWearOutfits) {
  for (const std::vector<PlacedObject>& room : objects_) {
    // Guards room[0] below, which must not be read from an empty room.
    ASSERT_FALSE(room.empty());
    EXPECT_EQ(room[0].tag, "Spoon") << "object 0 is the avatar's outfit";
  }
  for (const ItemInfo& it : g_._Arr_ItemInfo)
    if (ObjectOf(it).tag == "Spoon") {
      // Item 0 is the starting outfit and may have tier 0. Another item on such an object without
      // a tier would never be chosen for display.
      EXPECT_TRUE(it._Int_Index == 0 || it._Int_SpoonIndex > 0) << "item " << it._Int_Index << " would never be seen";
    }
}

TEST_F(ContentRules, IconBackgroundsStayInRange) {
  for (const ItemInfo& it : g_._Arr_ItemInfo) {
    EXPECT_GE(it._Int_RequireSpoonIndex, 0);
    EXPECT_LT(it._Int_RequireSpoonIndex, GameRecords::kSpoonIndexCount) << "item " << it._Int_Index;
  }
  for (const PartTimeInfo& p : g_._Arr_PartTimeInfo) {
    EXPECT_GE(p._Int_RequireSpoonIndex, 0);
    EXPECT_LT(p._Int_RequireSpoonIndex, GameRecords::kSpoonIndexCount) << "job " << p._Int_Index;
  }
}

TEST_F(ContentRules, PopCrossesTheCompanionThresholdsInTheRightRooms) {
  int pop = 0;
  int popBeforeRoomTwo = 0;
  // The requirement is compared before the item's own Pop is added. An item that asks for 50 needs
  // at least 50 from the items listed before it, not counting what it gives itself.
  for (const ItemInfo& it : g_._Arr_ItemInfo) {
    // A Pop requirement must be within reach of the items listed before it.
    EXPECT_LE(it._Int_RequirePop, pop) << "item " << it._Int_Index << " asks for more Pop than the store can give";
    pop += it._Int_Pop;
    // This total includes item 57, the room 2 key, so the limit of 6000 covers everything bought
    // up to the moment that room opens.
    if (it._Int_Index == 57) popBeforeRoomTwo = pop;
    if (it._Int_Index == 46) {
      EXPECT_GE(pop, 1000) << "the first room should bring at least one companion";
    }
  }
  // Room 2 has only its last companion at 6000 and the notice for 6000 to 6999.
  EXPECT_LT(popBeforeRoomTwo, 6000);
  EXPECT_GE(pop, 6000);
  EXPECT_LE(pop, 6999);
}

TEST_F(ContentRules, IntStaysBelowTheTax) {
  int sum = 0;
  for (const ItemInfo& it : g_._Arr_ItemInfo) sum += it._Int_Int;
  // 33 is the tax rate that a later test requires of every room, so all items together may add up
  // to 32 at most.
  EXPECT_LT(sum, 33);
}

// The store lists items in index order and its alert stops at the first one out of reach, so
// every item must become buyable once the ones before it are owned and the tickets they open are
// played to the top. No money is counted here, only what unlocks what.
TEST_F(ContentRules, EveryItemAndTicketUnlocksInStoreOrder) {
  std::vector<bool> owned(static_cast<size_t>(ItemCount()), false);
  owned[0] = true;
  std::vector<bool> maxed(static_cast<size_t>(TicketCount()), false);
  int pop = 0;
  int spoon = 0;
  bool lastFriendsMaxed = false;
  // Brings tickets and last friends up to date with what is owned. A ticket that opens counts as
  // finished at once, so one call can run through several: finishing ticket 3 lets ticket 4 follow
  // in the same pass. Calling it again changes nothing unless something was bought.
  auto playTickets = [&] {
    // Ticket 0 is free; each later one needs its item and the one before it at the top.
    for (int i = 0; i < TicketCount(); ++i) {
      if (maxed[static_cast<size_t>(i)]) continue;
      const int need = Ticket(i)._Int_RequireItemIndex;
      // The test for a negative index has to come first, as the value is then used to index owned.
      // Stopping at the first closed ticket loses nothing, because each later one needs its
      // predecessor.
      if (i == 0 || (need >= 0 && owned[static_cast<size_t>(need)] && maxed[static_cast<size_t>(i - 1)]))
        maxed[static_cast<size_t>(i)] = true;
      else
        break;
    }
    // The last friend class opens with its spoon requirement and is then levelled to the top.
    bool all = true;
    // Levels are not simulated: once the spoon tier is high enough for all four last-class
    // friends, they count as fully levelled.
    for (int i = 12; i <= 15; ++i)
      all = all && spoon >= g_._Arr_FriendInfo[static_cast<size_t>(i)]._Int_RequirementSpoonIndex;
    lastFriendsMaxed = all;
  };
  for (int j = 1; j < ItemCount(); ++j) {
    // Runs before each check, since the item just bought may have opened tickets that this one
    // waits for.
    playTickets();
    const ItemInfo& it = Item(j);
    bool ok;
    if (j == 46) {
      // Item 46 has its own rule and ignores the plain fields. The end of the range is exclusive,
      // so it covers items 1 to 45; item 0 is owned from the start.
      ok = maxed[static_cast<size_t>(it._Int_RequirementLottery)] && lastFriendsMaxed &&
           std::all_of(owned.begin() + 1, owned.begin() + 46, [](bool b) { return b; });
    } else {
      // A negative index means no requirement, and the short circuit keeps it from being used as a
      // position. A Pop of 0 or less asks for nothing either.
      ok = (it._Int_RequirementItem < 0 || owned[static_cast<size_t>(it._Int_RequirementItem)]) &&
           (it._Int_RequirementLottery < 0 || maxed[static_cast<size_t>(it._Int_RequirementLottery)]) &&
           (it._Int_RequirePop <= 0 || pop >= it._Int_RequirePop) && spoon >= it._Int_RequireSpoonIndex;
    }
    // Ends the walk at the first blocked item, as the items after it would be judged on a state
    // that cannot be reached.
    ASSERT_TRUE(ok) << "item " << j << " cannot be bought after items 0 to " << j - 1;
    owned[static_cast<size_t>(j)] = true;
    pop += it._Int_Pop;
    // The latest outfit replaces the tier rather than raising it, so an outfit with a lower tier
    // would lower it here too.
    if (it._Int_SpoonIndex > 0) spoon = it._Int_SpoonIndex;
  }
  // The last item bought may still open tickets, and the loop has no further pass to count them.
  playTickets();
  for (int i = 0; i < TicketCount(); ++i)
    EXPECT_TRUE(maxed[static_cast<size_t>(i)]) << "ticket " << i << " never unlocks";
}

// --- friends ---------------------------------------------------------------------------------

TEST_F(ContentRules, FriendsAreFourTypesIndexedByClass) {
  const std::vector<FriendInfo>& friends = g_._Arr_FriendInfo;
  for (const FriendInfo& f : friends) {
    EXPECT_EQ(f._Int_Index, 4 * f._Int_Class + f._Int_Type) << "friend " << f._Int_Index;
    EXPECT_LT(f._Int_Type, GameRecords::kFriendTypeCount);
  }
  // Every type has every class: a row never runs out before the others.
  const std::map<int, int> last = LastClass();
  ASSERT_EQ(last.size(), 4u);
  for (const auto& [type, cls] : last) EXPECT_EQ(cls, last.at(0)) << "type " << type;
  EXPECT_EQ(friends.size(), 4u * static_cast<size_t>(last.at(0) + 1));
}

TEST_F(ContentRules, FirstClassFriendsRunToLevelFifty) {
  for (const FriendInfo& f : g_._Arr_FriendInfo)
    if (f._Int_Class == 0) {
      EXPECT_EQ(f._Int_MaxLevel, 50) << "friend " << f._Int_Index;
    }
}

TEST_F(ContentRules, FriendClassesAskForRisingSpoons) {
  std::map<int, std::map<int, int>> spoon;  // type -> class -> requirement
  for (const FriendInfo& f : g_._Arr_FriendInfo) spoon[f._Int_Type][f._Int_Class] = f._Int_RequirementSpoonIndex;
  for (const auto& [type, classes] : spoon) {
    // Friends 0 to 3 are what offline income looks for, so the first class is open from the start.
    EXPECT_EQ(classes.at(0), 0) << "type " << type;
    int previous = -1;
    for (const auto& [cls, need] : classes) {
      EXPECT_GT(need, previous) << "type " << type << " class " << cls;
      previous = need;
    }
    EXPECT_LT(previous, GameRecords::kSpoonIndexCount) << "type " << type;
  }
}

// The offline offer counts the friends' income alone, so rooms 1 and 2, whose tickets pay many
// times what room 0's do, each have a class of their own: one a type at the tier each room's key
// grants (6 and 7), which no earlier room can reach.
TEST_F(ContentRules, RoomsOneAndTwoHaveFriendClassesOfTheirOwn) {
  for (const int tier : {6, 7}) {
    std::map<int, int> perType;
    for (const FriendInfo& f : g_._Arr_FriendInfo)
      if (f._Int_RequirementSpoonIndex == tier) ++perType[f._Int_Type];
    EXPECT_EQ(perType.size(), 4u) << "tier " << tier;
    for (const auto& [type, n] : perType) EXPECT_EQ(n, 1) << "type " << type << " tier " << tier;
  }
}

// A friend's work cycle waits for its payout animation to show the amount, and the celebration
// of a new friend closes itself from its own animation: a class or a record without its state
// would leave a friend working for nothing, or the celebration open for good.
TEST_F(ContentRules, EveryFriendHasItsPayoutAndItsCelebration) {
  const AnimatorController actor = AnimatorController::LoadFile(DataRoot() / "anim" / "friend.json");
  const AnimatorController view = AnimatorController::LoadFile(DataRoot() / "anim" / "get_friend.json");
  const auto calls = [](const AnimatorController& c, int state, const char* function) {
    for (const AnimationEvent& e : c.States()[static_cast<size_t>(state)].events)
      if (e.function == function) return true;
    return false;
  };
  for (const FriendInfo& f : g_._Arr_FriendInfo) {
    const int payout = actor.FindState("GetPrize_" + std::to_string(f._Int_Class));
    ASSERT_GE(payout, 0) << "friend " << f._Int_Index << ": no payout for class " << f._Int_Class;
    EXPECT_TRUE(calls(actor, payout, "ShowIncomeText")) << "class " << f._Int_Class;
    const int celebration = view.FindState("GetFriend_" + std::to_string(f._Int_Index));
    ASSERT_GE(celebration, 0) << "friend " << f._Int_Index << ": no celebration";
    EXPECT_TRUE(calls(view, celebration, "ShowFriendText")) << "friend " << f._Int_Index;
    EXPECT_TRUE(calls(view, celebration, "CloseView")) << "friend " << f._Int_Index;
  }
}

// --- part-time jobs --------------------------------------------------------------------------

TEST_F(ContentRules, JobsChainFromAnAlwaysOpenFirstJob) {
  const std::vector<PartTimeInfo>& jobs = g_._Arr_PartTimeInfo;
  ASSERT_GE(jobs.size(), 6u);
  EXPECT_EQ(jobs[0]._Int_RequirementIndex, -1);
  EXPECT_EQ(jobs[0]._Int_RequireSpoonIndex, 0);
  int spoon = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const PartTimeInfo& p = jobs[i];
    EXPECT_EQ(p._Int_MAXlevel, 100) << "job " << i;
    EXPECT_GT(p._Int_CostImdComp, 0) << "job " << i;
    if (i > 0) {
      // Each job needs exactly the one before it, so the chain has no gaps or branches. The spoon
      // requirement may stay the same along the chain but must not fall.
      EXPECT_EQ(p._Int_RequirementIndex, static_cast<int>(i) - 1) << "job " << i;
      EXPECT_GE(p._Int_RequireSpoonIndex, spoon) << "job " << i << " opens before the job it needs";
    }
    spoon = p._Int_RequireSpoonIndex;
  }
}

// --- lucky-cat events ------------------------------------------------------------------------

TEST_F(ContentRules, LuckyCatGivesMoneyThenGemsThenEachBuff) {
  const std::vector<LuckyCatEventInfo>& events = g_._Arr_LuckyCatEventInfo;
  // The first two events give money and gems, so buffs start at index 2 and there must be room for
  // one event per buff.
  ASSERT_GE(events.size(), 2u + GameRecords::kBufCount);
  EXPECT_GT(events[0].Reward_Money, 0.0);
  EXPECT_EQ(events[0].Reward_Cash, 0);
  // A negative Reward_Buf means that the event starts no buff; 0 is already a real buff.
  EXPECT_LT(events[0].Reward_Buf, 0);
  EXPECT_GT(events[1].Reward_Cash, 0);
  EXPECT_EQ(events[1].Reward_Money, 0.0);
  EXPECT_LT(events[1].Reward_Buf, 0);
  std::set<int> buffs;
  for (size_t i = 2; i < events.size(); ++i) {
    EXPECT_GE(events[i].Reward_Buf, 0) << "event " << i << " starts no buff";
    buffs.insert(events[i].Reward_Buf);
  }
  // The set drops duplicates, so several events may start the same buff, but each of 0 to 3 must
  // appear and no other number may.
  EXPECT_EQ(buffs, (std::set<int>{0, 1, 2, 3}));
}

// --- rooms -----------------------------------------------------------------------------------

TEST_F(ContentRules, EveryRoomTaxesAtThirtyThreePercent) {
  // The steady player of the pacing tests reads the rate of room 0 alone and uses it for the whole
  // game, so a room with another rate would make its times wrong.
  for (const RoomTuning& r : rooms_) EXPECT_EQ(r._Int_TaxRate, 33) << r.FileLabel();
}

TEST_F(ContentRules, OfflineTimeLimitIsWholeSeconds) {
  for (const RoomTuning& r : rooms_) {
    const double limit = r.clock._Double_OffLineTime_MAX;
    EXPECT_GT(limit, 0.0) << r.FileLabel();
    // The cast drops the fraction, so 3600.5 would be compared with 3600 and fail.
    EXPECT_EQ(limit, static_cast<double>(static_cast<long long>(limit)))
        << r.FileLabel() << ": also the reminder's delay";
  }
}

TEST_F(ContentRules, TaskTuningOffersEveryKind) {
  for (const RoomTuning& r : rooms_) {
    const TaskTuning& t = r.taskControl;
    // Kinds 0 to 3 are the random tasks; beyond them a task has no goal and pays nothing.
    EXPECT_EQ(t._Int_MaxTaskNum, 4) << r.FileLabel();
    EXPECT_LT(t._Int_MinTime, t._Int_MaxTime) << r.FileLabel();
    for (const std::vector<int>* set : {&t._Arr_ChanceSet_3, &t._Arr_ChanceSet_7}) {
      int sum = 0;
      for (int w : *set) sum += w;
      EXPECT_EQ(sum, 1000) << r.FileLabel() << ": per-mille weights that cover every draw";
    }
    EXPECT_GE(r.tutorialView._Int_MaxIndex, 1) << r.FileLabel();
  }
}

TEST_F(ContentRules, FeverAndScratchMotionTuningFit) {
  for (const RoomTuning& r : rooms_) {
    EXPECT_GT(r.feverGauge._Int_MaxGauge, 0) << r.FileLabel();
    EXPECT_GE(r.feverGauge._Arr_BarColor.size(), 3u) << r.FileLabel();
    const int unit = r.scratchMotion._Int_FrameUnit;
    // Slots 0 to 7 make eight, and 1, 2, 4 and 8 are the numbers that divide eight evenly. A unit
    // of 3 would step to 3, 6 and 9, past the end.
    EXPECT_TRUE(unit == 1 || unit == 2 || unit == 4 || unit == 8) << r.FileLabel() << ": a motion must end by slot 7";
  }
}

TEST_F(ContentRules, LanguageTableNamesEveryRecordInEnglishAndKorean) {
  const fs::path table = DataRoot() / "lang" / "language.xml";
  if (!fs::exists(table)) GTEST_SKIP() << "no language table yet";
  std::ifstream in(table);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  // Each language is one "lang" element; looking inside each one keeps this free of the layout
  // of its entries.
  std::vector<std::string> languages;
  for (size_t at = xml.find("<lang"); at != std::string::npos;) {
    // The 5 is the length of the text just matched, so the search moves on to the next element.
    // Each piece runs up to the next start, or to the end of the text for the last one.
    const size_t next = xml.find("<lang", at + 5);
    languages.push_back(xml.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_GE(languages.size(), 2u) << "index 0 English, index 1 Korean";
  auto hasKey = [](const std::string& lang, const std::string& key) {
    for (size_t at = lang.find(key); at != std::string::npos; at = lang.find(key, at + 1)) {
      // A key counts only if the character after it is not a digit, so ITEM_12 does not pass for
      // ITEM_1. The search then goes on, as the exact key may come later. The cast is needed
      // because isdigit must not get a negative value.
      const size_t end = at + key.size();
      if (end < lang.size() && !std::isdigit(static_cast<unsigned char>(lang[end]))) return true;
    }
    return false;
  };
  // The keys follow the loaded records, so a new item, ticket, job or event asks for its names
  // without a change here. Each lucky-cat event needs four texts.
  std::vector<std::string> keys;
  for (int i = 0; i < TicketCount(); ++i) keys.push_back("LOTTERY_" + std::to_string(i));
  for (int i = 0; i < ItemCount(); ++i) keys.push_back("ITEM_" + std::to_string(i));
  for (size_t i = 0; i < g_._Arr_PartTimeInfo.size(); ++i) keys.push_back("JOB_" + std::to_string(i));
  for (size_t i = 0; i < g_._Arr_LuckyCatEventInfo.size(); ++i)
    for (const char* family : {"CAT_T", "CAT_D", "RABBIT_T", "RABBIT_D"}) keys.push_back(family + std::to_string(i));
  // Further languages may exist, but only the first two are checked for completeness.
  for (size_t l = 0; l < 2; ++l)
    for (const std::string& key : keys) EXPECT_TRUE(hasKey(languages[l], key)) << "language " << l << " lacks " << key;
}

}  // namespace
