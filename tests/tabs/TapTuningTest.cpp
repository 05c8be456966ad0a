#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "core/RoomTuning.h"
#include "tabs/ItemSection.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

RoomTuning TuningWith(const nlohmann::json& section) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sg-tap-tuning-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "rooms");
  nlohmann::json room = {{"GameManager", {{"_Int_SceneNum", 0}, {"_Int_TaxRate", 33}, {"_Int_MAXLeaderboradCount", 100},
                                          {"_Color_Cover", {0, 0, 0, 1}}}},
                         {"BackGround", {{"_Str_Path", "Sprite/BackGround/Room0_"}}},
                         {"TapView", section}};
  std::ofstream(dir / "rooms" / "room0.json") << room.dump();
  RoomTuning t = RoomTuning::Load(dir, 0);
  std::filesystem::remove_all(dir);
  return t;
}

nlohmann::json List(int cells) {
  return {{"cells", cells},          {"_Float_Padding_Top", 6}, {"_Float_Padding_Left", 4},      {"_Float_Spacing_x", 2},
          {"_Float_Spacing_y", 12},  {"_Int_VisibleCellColumn", 3}, {"_Int_VisibleCellRow", 4}};
}

nlohmann::json GoodSection() {
  return {{"_Float_TapViewShowAnimFrame", 10},
          {"_Arr_Tap", {List(6), List(0), List(0), List(0), List(0)}},
          {"_MoonSection", {{"_Int_TargeIndex", 45}, {"_Float_SectionHight", 170}}}};
}

TEST(TapTuning, TheListsThePanelAndTheSectionTakeTheirValues) {
  const RoomTuning t = TuningWith(GoodSection());
  Tap tap;
  tap.ApplyTuning(t, 0);
  EXPECT_FLOAT_EQ(tap._Float_Padding_Top, 6);
  EXPECT_FLOAT_EQ(tap._Float_Padding_Left, 4);
  EXPECT_FLOAT_EQ(tap._Float_Spacing_x, 2);
  EXPECT_FLOAT_EQ(tap._Float_Spacing_y, 12);
  EXPECT_EQ(tap._Int_VisibleCellColumn, 3);
  EXPECT_EQ(tap._Int_VisibleCellRow, 4);
  EXPECT_EQ(Tap::PoolSize(t, 0), 6);
  EXPECT_EQ(Tap::PoolSize(t, 4), 0);
  TapView view;
  view.ApplyTuning(t);
  EXPECT_FLOAT_EQ(view._Float_TapViewShowAnimFrame, 10);
  ItemSection section;
  section.ApplyTuning(t);
  EXPECT_EQ(section._Int_TargeIndex, 45);
  EXPECT_FLOAT_EQ(section._Float_SectionHight, 170);
}

TEST(TapTuning, UnusableValuesStopWithALineNamingTheField) {
  const struct {
    const char* field;
    nlohmann::json::json_pointer at;
    nlohmann::json value;
  } cases[] = {
      {"TapView._Arr_Tap[2]._Int_VisibleCellColumn", "/_Arr_Tap/2/_Int_VisibleCellColumn"_json_pointer, 0},
      {"TapView._Arr_Tap[0]._Float_Spacing_y", "/_Arr_Tap/0/_Float_Spacing_y"_json_pointer, -1},
      {"TapView._Arr_Tap[1].cells", "/_Arr_Tap/1/cells"_json_pointer, -3},
      {"TapView._Arr_Tap[0]._Float_Padding_Top", "/_Arr_Tap/0/_Float_Padding_Top"_json_pointer, "six"},
      {"TapView._Float_TapViewShowAnimFrame", "/_Float_TapViewShowAnimFrame"_json_pointer, 0},
      {"TapView._MoonSection._Float_SectionHight", "/_MoonSection/_Float_SectionHight"_json_pointer, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json section = GoodSection();
    section[c.at] = c.value;
    const RoomTuning t = TuningWith(section);
    try {
      Tap tap;
      TapView view;
      ItemSection moon;
      for (int i = 0; i < 5; ++i) {
        tap.ApplyTuning(t, i);
        Tap::PoolSize(t, i);
      }
      view.ApplyTuning(t);
      moon.ApplyTuning(t);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("data/rooms/room0.json: ") + c.field), std::string::npos) << e.what();
    }
  }
}

TEST(TapTuning, AMissingListIsNamed) {
  nlohmann::json section = GoodSection();
  section["_Arr_Tap"].erase(4);
  const RoomTuning t = TuningWith(section);
  Tap tap;
  EXPECT_NO_THROW(tap.ApplyTuning(t, 3));
  EXPECT_THROW(tap.ApplyTuning(t, 4), std::runtime_error);
}

TEST(TapTuning, EveryShippedRoomReads) {
  for (int room = 0; room < 3; ++room) {
    SCOPED_TRACE(room);
    const RoomTuning t = RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", room);
    Tap tap;
    TapView view;
    ItemSection moon;
    for (int i = 0; i < TapView::kTapCount; ++i) {
      EXPECT_NO_THROW(tap.ApplyTuning(t, i));
      EXPECT_NO_THROW(Tap::PoolSize(t, i));
    }
    EXPECT_NO_THROW(view.ApplyTuning(t));
    EXPECT_NO_THROW(moon.ApplyTuning(t));
    // The lottery list needs enough rows to fill its window while it scrolls.
    EXPECT_GE(Tap::PoolSize(t, TapView::_INDEX_LOTTERY), 5);
  }
}

}  // namespace
