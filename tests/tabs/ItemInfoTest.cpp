/*
 * Checks that an item's room follows from its index alone, with 46 the last of room 0 and 57 of
 * room 1.
 */
#include <gtest/gtest.h>

#include "tabs/ItemInfo.h"

namespace {

TEST(ItemInfo, RoomFollowsTheIndexWithEachKeyClosingItsRoom) {
  const struct {
    int index;
    int room;
  } cases[] = {{0, 0}, {45, 0}, {46, 0}, {47, 1}, {56, 1}, {57, 1}, {58, 2}, {99, 2}};
  for (const auto& c : cases) {
    ItemInfo it;
    it._Int_Index = c.index;
    EXPECT_EQ(it.GetRoomNum(), c.room) << "item " << c.index;
  }
}

}  // namespace
