#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/RoomTuning.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

class RecordsRoomTuning : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("sg_rooms_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "rooms");
  }
  void TearDown() override { fs::remove_all(root_); }

  static Json Room1() {
    return Json::parse(R"({
      "GameManager": {"_Int_SceneNum": 1, "_Int_TaxRate": 33, "_Int_MAXLeaderboradCount": 100,
                      "_Color_Cover": [0.1, 0.0, 0.2, 1.0]},
      "BackGround": {"_Str_Path": "Sprite/BackGround/Room1_"},
      "FeverGauge": {"_Int_MaxGauge": 1000, "_Float_Speed": 0.5, "_Bool_On": true, "_Str_Name": "gauge",
                     "_Arr_BarColor": [[1, 1, 1, 1], [1, 0.5, 0, 1], [1, 0, 0, 1]], "_Arr_Steps": [1, 2, 4],
                     "_Arr_Names": ["a", "b"], "_Arr_Widths": [1.5, 2], "_Int_Broken": "ten"}
    })");
  }

  void Write(const Json& room, int index = 1) {
    std::ofstream(root_ / "rooms" / ("room" + std::to_string(index) + ".json")) << room.dump();
  }

  std::string ErrorOf(const std::function<void()>& read) {
    try {
      read();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  }

  fs::path root_;
};

TEST_F(RecordsRoomTuning, EveryShippedRoomLoads) {
  for (int room = 0; room < 3; ++room) {
    const RoomTuning t = RoomTuning::Load(fs::path(SG_SOURCE_DIR) / "data", room);
    EXPECT_EQ(t._Int_SceneNum, room);
    EXPECT_EQ(t._Int_TaxRate, 33);
    EXPECT_GE(t._Int_MAXLeaderboradCount, 1);
    EXPECT_EQ(t._Color_Cover.a, 1.0f);
    EXPECT_FALSE(t._Str_BackGroundPath.empty());
  }
}

TEST_F(RecordsRoomTuning, ReadsTheGameManagerValuesAndKeepsTheRest) {
  Write(Room1());
  const RoomTuning t = RoomTuning::Load(root_, 1);
  EXPECT_EQ(t.FileLabel(), "data/rooms/room1.json");
  EXPECT_EQ(t._Int_MAXLeaderboradCount, 100);
  EXPECT_EQ(t._Color_Cover, (Color{0.1f, 0.0f, 0.2f, 1.0f}));
  EXPECT_EQ(t._Str_BackGroundPath, "Sprite/BackGround/Room1_");
  EXPECT_TRUE(t.HasSection("FeverGauge"));
  EXPECT_FALSE(t.HasSection("TaskControl"));
  EXPECT_TRUE(t.Has("FeverGauge", "_Int_MaxGauge"));
  EXPECT_FALSE(t.Has("FeverGauge", "_Int_Threshold"));
  EXPECT_EQ(t.Int("FeverGauge", "_Int_MaxGauge"), 1000);
  EXPECT_EQ(t.Float("FeverGauge", "_Float_Speed"), 0.5f);
  EXPECT_EQ(t.Double("FeverGauge", "_Int_MaxGauge"), 1000.0);
  EXPECT_TRUE(t.Bool("FeverGauge", "_Bool_On"));
  EXPECT_EQ(t.String("FeverGauge", "_Str_Name"), "gauge");
  EXPECT_EQ(t.IntArray("FeverGauge", "_Arr_Steps"), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(t.StringArray("FeverGauge", "_Arr_Names"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t.FloatArray("FeverGauge", "_Arr_Widths"), (std::vector<float>{1.5f, 2.0f}));
  const std::vector<Color> bar = t.ColourArray("FeverGauge", "_Arr_BarColor");
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[1], (Color{1.0f, 0.5f, 0.0f, 1.0f}));
}

TEST_F(RecordsRoomTuning, BackgroundNamesCoverEveryClassTheRoomShows) {
  Write(Room1());
  const std::vector<std::string> names = RoomTuning::Load(root_, 1).BackGroundSpriteNames();
  // Room 1 folds classes 6 and up into background 6.
  EXPECT_EQ(names, (std::vector<std::string>{"Sprite/BackGround/Room1_0", "Sprite/BackGround/Room1_1",
                                             "Sprite/BackGround/Room1_2", "Sprite/BackGround/Room1_3",
                                             "Sprite/BackGround/Room1_4", "Sprite/BackGround/Room1_5",
                                             "Sprite/BackGround/Room1_6", "Sprite/BackGround/Room1_0_KR"}));
}

TEST_F(RecordsRoomTuning, TypedReadersNameTheFileAndField) {
  Write(Room1());
  const RoomTuning t = RoomTuning::Load(root_, 1);
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { t.Int("FeverGauge", "_Int_Broken"); },
       "data/rooms/room1.json: FeverGauge._Int_Broken: expected a whole number, not \"ten\""},
      {[&] { t.Int("FeverGauge", "_Int_Threshold"); }, "data/rooms/room1.json: FeverGauge._Int_Threshold: missing"},
      {[&] { t.Int("FeverGauge", "_Float_Speed"); },
       "data/rooms/room1.json: FeverGauge._Float_Speed: expected a whole number, not 0.5"},
      {[&] { t.Section("TaskControl"); }, "data/rooms/room1.json: TaskControl: missing section"},
      {[&] { t.Bool("FeverGauge", "_Int_MaxGauge"); },
       "data/rooms/room1.json: FeverGauge._Int_MaxGauge: expected true or false, not 1000"},
      {[&] { t.String("FeverGauge", "_Int_MaxGauge"); },
       "data/rooms/room1.json: FeverGauge._Int_MaxGauge: expected a text, not 1000"},
      {[&] { t.Colour("FeverGauge", "_Arr_Steps"); },
       "data/rooms/room1.json: FeverGauge._Arr_Steps: expected a colour [r, g, b, a], not [1,2,4]"},
      {[&] { t.IntArray("FeverGauge", "_Arr_Widths"); },
       "data/rooms/room1.json: FeverGauge._Arr_Widths[0]: expected a whole number, not 1.5"},
      {[&] { t.ColourArray("FeverGauge", "_Arr_Steps"); },
       "data/rooms/room1.json: FeverGauge._Arr_Steps[0]: expected a colour [r, g, b, a], not 1"},
      {[&] { t.StringArray("FeverGauge", "_Int_MaxGauge"); },
       "data/rooms/room1.json: FeverGauge._Int_MaxGauge: expected a list, not 1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
}

struct BrokenRoom {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* message;
};

TEST_F(RecordsRoomTuning, BrokenRoomsStopTheLoad) {
  const BrokenRoom cases[] = {
      {"wrong room number", [](Json& j) { j["GameManager"]["_Int_SceneNum"] = 2; },
       "data/rooms/room1.json: GameManager._Int_SceneNum: must be this room's number 1, not 2"},
      {"see-through cover",
       [](Json& j) {
         j["GameManager"]["_Color_Cover"] = {0, 0, 0, 0.5};
       },
       "data/rooms/room1.json: GameManager._Color_Cover: the fade cover must be opaque (alpha 1)"},
      {"cover channel out of range",
       [](Json& j) {
         j["GameManager"]["_Color_Cover"] = {0, 255, 0, 1};
       },
       "data/rooms/room1.json: GameManager._Color_Cover: colour channels are numbers from 0 to 1, not 255"},
      {"tax above 100", [](Json& j) { j["GameManager"]["_Int_TaxRate"] = 133; },
       "data/rooms/room1.json: GameManager._Int_TaxRate: must be a percentage from 0 to 100, not 133"},
      {"leaderboard never", [](Json& j) { j["GameManager"]["_Int_MAXLeaderboradCount"] = 0; },
       "data/rooms/room1.json: GameManager._Int_MAXLeaderboradCount: must be at least 1, not 0"},
      {"no background", [](Json& j) { j.erase("BackGround"); }, "data/rooms/room1.json: BackGround: missing section"},
      {"section not an object",
       [](Json& j) {
         j["GameManager"] = {1, 2};
       },
       "data/rooms/room1.json: GameManager: expected an object of fields, not [1,2]"},
      {"empty background path", [](Json& j) { j["BackGround"]["_Str_Path"] = ""; },
       "data/rooms/room1.json: BackGround._Str_Path: must not be empty"},
  };
  for (const BrokenRoom& c : cases) {
    Json room = Room1();
    c.breakIt(room);
    Write(room);
    EXPECT_EQ(ErrorOf([&] { RoomTuning::Load(root_, 1); }), c.message) << c.what;
  }
}

TEST_F(RecordsRoomTuning, MissingOrBrokenFileNamesIt) {
  EXPECT_EQ(ErrorOf([&] { RoomTuning::Load(root_, 2); }).rfind("data/rooms/room2.json: cannot open ", 0), 0u);
  std::ofstream(root_ / "rooms" / "room2.json") << "{\"GameManager\": ";
  const std::string message = ErrorOf([&] { RoomTuning::Load(root_, 2); });
  EXPECT_EQ(message.rfind("data/rooms/room2.json: not valid JSON: ", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  std::ofstream(root_ / "rooms" / "room2.json") << "[]";
  EXPECT_EQ(ErrorOf([&] { RoomTuning::Load(root_, 2); }),
            "data/rooms/room2.json: expected an object of sections, not []");
}

}  // namespace
