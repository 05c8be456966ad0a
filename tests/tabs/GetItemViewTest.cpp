#include <gtest/gtest.h>

#include <vector>

#include "tabs/GetItemView.h"

namespace {

TEST(GetItemView, APopMilestoneShowsItsNoticeOnlyWhereItCounts) {
  const struct {
    int room, oldPop, newPop, notice;
  } cases[] = {
      {0, 1950, 2100, 3},  // a new thousand in the first rooms
      {1, 2990, 3000, 3},
      {0, 1000, 1999, -1},  // within the same thousand
      {1, 0, 999, -1},
      {2, 6500, 7100, -1},  // the penthouse only cheers the step into the six thousands
      {2, 5999, 6000, 6},
      {2, 5990, 6999, 6},
      {2, 5990, 7000, -1},
      {2, 4900, 5100, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << ", " << c.oldPop << " to " << c.newPop);
    EXPECT_EQ(GetItemView::PopNoticeIndex(c.room, c.oldPop, c.newPop), c.notice);
  }
}

TEST(GetItemView, LaterRoomsClosetsAndSinglePartsFlyAlone) {
  const struct {
    int room, item, parts;
    bool later, single;
  } cases[] = {
      {0, 50, 3, true, true},    // room 1's item seen from room 0: to the room list
      {0, 58, 1, true, true},
      {1, 58, 2, true, true},
      {1, 50, 3, false, false},  // its own room: one picture per part
      {2, 50, 3, false, false},
      {0, 46, 1, false, true},
      {0, 35, 2, false, true},   // the closet flies once, to its door
      {0, 23, 4, false, false},
      {0, 2, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << ", item " << c.item);
    EXPECT_EQ(GetItemView::IsOfLaterRoom(c.room, c.item), c.later);
    EXPECT_EQ(GetItemView::FliesSingle(c.room, c.item, c.parts), c.single);
  }
}

TEST(GetItemView, TheBounceSwellsShrinksAndSettlesOverSixRamps) {
  // N = 2, F = 0.5: up 1.25 1.5, down 1.5 1.25 1, under 1 0.75 0.5, back 0.5 0.75 1, and once
  // more up and down.
  const std::vector<float> want = {1.25f, 1.5f, 1.5f, 1.25f, 1.0f, 1.0f, 0.75f, 0.5f, 0.5f, 0.75f, 1.0f,
                                   1.0f,  1.25f, 1.5f, 1.5f, 1.25f, 1.0f};
  ASSERT_EQ(GetItemView::BounceSteps(2), static_cast<int>(want.size()));
  for (size_t s = 0; s < want.size(); ++s) EXPECT_FLOAT_EQ(GetItemView::BounceScale(static_cast<int>(s), 2, 0.5f), want[s]) << s;
  EXPECT_FLOAT_EQ(GetItemView::BounceScale(GetItemView::BounceSteps(5) - 1, 5, 0.3f), 1.0f) << "it ends at rest";
}

}  // namespace
