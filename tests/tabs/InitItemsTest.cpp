/*
 * Checks how stored ownership turns into stats, an outfit class and visible room objects. The
 * fixture writes ownership to the preferences, launches a room built from its own records, and
 * reads the result from the game manager and its items. Ownership written after the launch takes
 * effect when InitItems runs again, so cases that change it midway call that themselves. The
 * closing cases need no fixture: one builds a room from a faulty record, the others check how far
 * the background picture may advance in each room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/RoomTuning.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "rooms/ItemsBuilder.h"
#include "scratch/ScratchTestRoom.h"
#include "tabs/BackGround.h"
#include "tabs/Friend.h"
#include "tabs/Item.h"
#include "tabs/ItemInfo.h"

namespace {

// A room 0 with its own item records and three objects: the outfit (tagged "Spoon"), a
// four-part shelf and a two-part table whose parts follow the friends. Records whose index the
// cases do not name are plain items of room 0 shown by the shelf.
class ItemsInRoom : public ScratchTestRoom {
protected:
  // The five stats are 1, 10, 100, 1000 and 10000, so a mixed-up stat or an item counted twice
  // shows up in the sums.
  static ItemInfo Record(int index, int object, int spoon = 0, int count = 1) {
    ItemInfo r;
    r._Int_Index = index;
    r._Int_ObjectIndex = object;
    r._Int_SpoonIndex = spoon;
    r._Int_ObjectCount = count;
    r._Sprite_Item = "Item_" + std::to_string(index);
    r._Sprite_SubItem = "Sub_" + std::to_string(index);
    r._Int_Luk = 1;
    r._Int_Int = 10;
    r._Int_Will = 100;
    r._Int_Mood = 1000;
    r._Int_Pop = 10000;
    return r;
  }

  void SetUp() override {
    ScratchTestRoom::SetUp();
    for (int i = 0; i < 48; ++i) records_.push_back(Record(i, 1));
    // Item 0, owned from the first run on, is the plain outfit and adds nothing.
    records_[0] = ItemInfo{};
    // Item 10 carries class 3 and the later item 12 only class 2, so the last owned outfit and the
    // highest class give different answers.
    records_[10] = Record(10, 0, 3);
    records_[12] = Record(12, 0, 2);
    records_[23] = Record(23, 1, 0, 4);
    records_[26] = Record(26, 0, 4);
    records_[30] = Record(30, 2, 0, 2);
    records_[47] = Record(47, 1);  // room 1's
    tuning_.items._Arr_Items = {
        {.className = "Item", .tag = "Spoon", .name = "Outfit", .parts = 1, .subParts = 0, .animated = false, .scale = 1.0f, .at = {{360, 1100}}},
        {.className = "Item", .tag = "", .name = "Shelf", .parts = 4, .subParts = 2, .animated = false, .scale = 1.0f,
         .at = {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {.className = "Item_Table", .tag = "", .name = "Table", .parts = 2, .subParts = 2, .animated = false, .scale = 1.0f, .at = {{0, 0}, {10, 0}}},
    };
    prefs_->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, 0), 1);
  }

  void Own(int item, int value = 1) { prefs_->SetInt(PrefKeys::Indexed(PrefKeys::ItemPrefix, item), value); }

  void LaunchRoom() {
    Launch([this](Room& room, GameManager& gm) {
      // The records must be in place before Build, which checks the object index they name against
      // the objects of the room.
      gm._Arr_ItemInfo = records_;
      ItemsBuilder::Build(room, gm, tuning_);
    });
  }

  Item& Object(size_t i) const { return *gm_->_Arr_Items.at(i); }
  static bool PartShown(const Item& item, size_t k) { return item._Arr_Renderer.at(k)->GetGameObject().ActiveSelf(); }
  // Counts main parts only; the sub-parts have renderers of their own and are checked separately.
  static int PartsShown(const Item& item) {
    int n = 0;
    for (size_t k = 0; k < item._Arr_Renderer.size(); ++k) n += PartShown(item, k);
    return n;
  }

  std::vector<ItemInfo> records_;
  RoomTuning tuning_;
};

TEST_F(ItemsInRoom, TheLastOwnedOutfitDecidesTheClassNotTheHighest) {
  Own(10);
  Own(12);
  LaunchRoom();
  EXPECT_EQ(gm_->GetSpoonIndex(), 2);
  // Placed, yet the outfit stays hidden: the avatar's own look shows it.
  EXPECT_TRUE(Object(0).GetIsActive());
  EXPECT_FALSE(Object(0).GetGameObject().ActiveSelf());
  EXPECT_EQ(Object(0).GetInfo()->_Int_Index, 12);
}

TEST_F(ItemsInRoom, StatsAddUpOverEveryRoomButOnlyThisRoomsItemsArePlaced) {
  // Item 47 names object 1, the shelf, which this room has too. Only the room check keeps it from
  // appearing here, while its stats still count.
  Own(47);
  LaunchRoom();
  EXPECT_EQ(gm_->GetLuk(), 1);
  EXPECT_EQ(gm_->GetInt(), 10);
  EXPECT_EQ(gm_->GetWill(), 100);
  EXPECT_EQ(gm_->GetMood(), 1000);
  EXPECT_EQ(gm_->GetPop(), 10000);
  // Only item 0's outfit, owned from the first run on, is placed.
  for (size_t i = 1; i < gm_->_Arr_Items.size(); ++i) {
    EXPECT_FALSE(Object(i).GetIsActive());
    EXPECT_FALSE(Object(i).GetGameObject().ActiveSelf());
  }
}

TEST_F(ItemsInRoom, OnlyAStoredOneMeansOwned) {
  // Counted as owned, item 12 would make the class 2 and item 30 would place the table. The single
  // 10000 of Pop below is item 10's alone.
  Own(12, 2);
  Own(30, -1);
  Own(10, 1);
  LaunchRoom();
  EXPECT_EQ(gm_->GetSpoonIndex(), 3);
  EXPECT_EQ(gm_->GetPop(), 10000);
  EXPECT_FALSE(Object(2).GetIsActive());
}

TEST_F(ItemsInRoom, TheBookcaseGainsItsFourthShelfWithItsOutfit) {
  Own(23);
  LaunchRoom();
  EXPECT_EQ(PartsShown(Object(1)), 3);
  // Item 26 is an outfit shown by object 0, yet owning it changes the shelf: item 23 has four
  // parts but shows three until then.
  Own(26);
  gm_->InitItems();
  EXPECT_EQ(PartsShown(Object(1)), 4);
  EXPECT_EQ(Object(1)._Arr_Renderer[3]->Sprite(), "Item_23");
}

TEST_F(ItemsInRoom, TheLatestOwnedItemOfAnObjectIsShownWithItsOwnParts) {
  // Item 23 alone would show three parts, so parts 1 and 2 must be hidden again once the one-part
  // item 24 takes the object over.
  Own(23);
  Own(24);  // a one-part item later on the same object
  LaunchRoom();
  EXPECT_EQ(Object(1).GetInfo()->_Int_Index, 24);
  EXPECT_TRUE(PartShown(Object(1), 0));
  EXPECT_EQ(Object(1)._Arr_Renderer[0]->Sprite(), "Item_24");
  EXPECT_EQ(Object(1)._Arr_SubRenderer[0]->Sprite(), "Sub_24");
  EXPECT_EQ(PartsShown(Object(1)), 1);
}

TEST_F(ItemsInRoom, TablePartsFollowTheFriendsWhoHaveSomebody) {
  Own(30);
  LaunchRoom();
  const Item& table = Object(2);
  EXPECT_TRUE(PartShown(table, 0));
  EXPECT_FALSE(PartShown(table, 1));
  EXPECT_FALSE(table._Arr_SubRenderer[1]->GetGameObject().ActiveSelf());
  // The level is set on the actor itself, not in the preferences, and the next InitItems takes it
  // from there: part 1 goes with friend 1.
  gm_->_Arr_Friends[1]->_Int_Level = 3;
  gm_->InitItems();
  EXPECT_TRUE(PartShown(table, 1));
  EXPECT_TRUE(table._Arr_SubRenderer[1]->GetGameObject().ActiveSelf());
  EXPECT_EQ(table._Arr_SubRenderer[1]->Sprite(), "Sub_30");
}

TEST_F(ItemsInRoom, TheResetTakesEveryObjectOutAndSellsItAgain) {
  Own(23);
  LaunchRoom();
  ASSERT_TRUE(Object(1).GetIsActive());
  // The room is not launched again, so the reset itself must hide the placed objects and clear the
  // stats already summed.
  gm_->ResetData();
  EXPECT_FALSE(Object(1).GetIsActive());
  EXPECT_FALSE(Object(1).GetGameObject().ActiveSelf());
  EXPECT_EQ(gm_->GetPop(), 0);
}

TEST(ItemsBuilderCheck, AnItemNamingAnObjectTheRoomLacksStopsTheBuild) {
  AppContext ctx;
  Engine engine(ctx);
  std::vector<ItemInfo> records(2);
  records[1]._Int_Index = 1;
  records[1]._Int_ObjectIndex = 5;
  RoomTuning tuning;
  tuning.items._Arr_Items = {{.className = "Item", .tag = "", .name = "Only", .parts = 1, .subParts = 0, .animated = false, .scale = 1.0f, .at = {{0, 0}}}};
  engine.Rooms().Register(0, "R", [&](Room& room) {
    GameManager& gm = room.CreateObject("GameManager").AddComponent<GameManager>();
    gm._Arr_ItemInfo = records;
    ItemsBuilder::Build(room, gm, tuning);
  });
  // Caught by hand rather than with EXPECT_THROW so that the whole message, naming the file, item
  // and object, can be compared. FAIL covers a build that throws nothing.
  try {
    engine.LoadRoomNow(0);
    FAIL() << "the room was built";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "data/rooms/room0.json: Items._Arr_Items: item 1 is shown by object 5, which the room does not have (it has 1)");
  }
}

struct BackGroundCase {
  int room;
  int spoon;
  int expected;
};

class BackGroundClamp : public ::testing::TestWithParam<BackGroundCase> {};

TEST_P(BackGroundClamp, EachRoomStopsAtItsLastPicture) {
  const BackGroundCase c = GetParam();
  EXPECT_EQ(BackGround::ClampForRoom(c.room, c.spoon), c.expected);
}

// The last pictures are 5, 6 and 7 for rooms 0, 1 and 2, so class 7 is cut to 5, 6 and 7. Classes
// at or below the limit pass unchanged, as 5 does in room 0 and 0 in room 1.
INSTANTIATE_TEST_SUITE_P(Rooms, BackGroundClamp,
                         ::testing::Values(BackGroundCase{0, 7, 5}, BackGroundCase{1, 7, 6}, BackGroundCase{2, 7, 7},
                                           BackGroundCase{0, 6, 5}, BackGroundCase{0, 5, 5}, BackGroundCase{1, 6, 6},
                                           BackGroundCase{1, 0, 0}));

}  // namespace
