#include <gtest/gtest.h>

#include <filesystem>

#include "core/RoomTuning.h"
#include "tabs/ItemSection.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// The room reader checks the values (RoomTuningTest); the lists, the panel and the goal block
// take every one of them.
TEST(TapTuning, TheListsThePanelAndTheSectionTakeTheirValues) {
  TapTuning list;
  list._Float_Padding_Top = 6;
  list._Float_Padding_Left = 4;
  list._Float_Spacing_x = 2;
  list._Float_Spacing_y = 12;
  list._Int_VisibleCellColumn = 3;
  list._Int_VisibleCellRow = 4;
  Tap tap;
  tap.ApplyTuning(list);
  EXPECT_FLOAT_EQ(tap._Float_Padding_Top, 6);
  EXPECT_FLOAT_EQ(tap._Float_Padding_Left, 4);
  EXPECT_FLOAT_EQ(tap._Float_Spacing_x, 2);
  EXPECT_FLOAT_EQ(tap._Float_Spacing_y, 12);
  EXPECT_EQ(tap._Int_VisibleCellColumn, 3);
  EXPECT_EQ(tap._Int_VisibleCellRow, 4);
  TapView view;
  view.ApplyTuning(TapViewTuning{10.0f});
  EXPECT_FLOAT_EQ(view._Float_TapViewShowAnimFrame, 10);
  ItemSection section;
  section.ApplyTuning(ItemSectionTuning{45, 170.0f});
  EXPECT_EQ(section._Int_TargeIndex, 45);
  EXPECT_FLOAT_EQ(section._Float_SectionHight, 170);
}

TEST(TapTuning, EveryShippedRoomFillsItsLotteryList) {
  for (int room = 0; room < 3; ++room) {
    SCOPED_TRACE(room);
    const RoomTuning t = RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", room);
    ASSERT_EQ(t.taps.size(), static_cast<size_t>(TapView::kTapCount));
    // The lottery list needs enough rows to fill its window while it scrolls.
    EXPECT_GE(t.taps[TapView::_INDEX_LOTTERY].cells, 5);
  }
}

}  // namespace
