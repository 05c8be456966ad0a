/*
 * Feeds room files to RoomTuning::Load and checks both outcomes: the values that arrive in the
 * returned struct, and the exception text when a file breaks a rule. Tests that change a room read
 * the shipped JSON, edit part of it, write it under a scratch root and load it from there, so the
 * untouched sections still have to satisfy the loader. Failures pass through a helper that turns
 * the exception into a string, compared in full or by its stable parts. A room must be written
 * before it is loaded, unless its absence is the point. Several expected messages quote shipped
 * values, so retuning a shipped room can mean updating these tests.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/RoomTuning.h"

namespace {
using Json = nlohmann::json;
using Pointer = Json::json_pointer;
namespace fs = std::filesystem;

// SG_SOURCE_DIR has to come from the build as a string naming the source tree. This directory and
// the fixture's scratch root have the same layout, rooms/roomN.json below the root, which is why
// either can be handed to RoomTuning::Load.
const fs::path kShipped = fs::path(SG_SOURCE_DIR) / "data";

// Gives each test an empty data root of its own plus the helpers to fill it. The shipped files are
// only read; edited copies go below root_, so no test changes what another one starts from.
class RoomTuningLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // The test name keeps tests of one run apart and the process id keeps parallel runs apart. For
    // a parameterized test the name contains a slash, as in "StopsTheLoad.../tax_above_100", so
    // the root can be two levels deep below the temporary directory.
    root_ = fs::temp_directory_path() /
            ("sg_rooms_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers of an interrupted run may sit under the same
    // name. They have to go first: the missing-file test relies on finding no room file here.
    fs::remove_all(root_);
    // The plural form creates the missing parents as well, which the slash in parameterized test
    // names makes necessary. The rooms folder must exist before any write, because an ofstream
    // does not create directories.
    fs::create_directories(root_ / "rooms");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Returns a fresh, editable copy of a shipped room. If the file cannot be opened the parser
  // meets empty input and throws, so the test fails here rather than going on with an empty
  // document.
  static Json Shipped(int room) {
    std::ifstream in(kShipped / "rooms" / ("room" + std::to_string(room) + ".json"));
    return Json::parse(in);
  }
  // Saves a document as the given room below the scratch root, replacing an earlier one for the
  // same room. The number picks the file name only; the _Int_SceneNum inside the document has to
  // match it, or the loader refuses the file.
  void Write(const Json& doc, int room) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file, so a Load on the next line reads the complete text.
    std::ofstream(root_ / "rooms" / ("room" + std::to_string(room) + ".json")) << doc.dump();
  }
  // Takes raw text instead of a document, for content that a Json value cannot hold: cut-off JSON,
  // or a number too large for a double.
  void WriteText(const std::string& text, int room) {
    std::ofstream(root_ / "rooms" / ("room" + std::to_string(room) + ".json")) << text;
  }
  // Loads a room from the scratch root and returns the message of the failure, or "(no error)"
  // when the load succeeds. The marker lets a test compare one string in both cases, and a broken
  // file that loads after all shows up as a plain mismatch.
  std::string ErrorOf(int room) {
    try {
      // The loaded value is dropped because only the outcome matters here. The handler takes
      // std::runtime_error alone. The JSON library's own exceptions derive from std::exception but
      // not from runtime_error, so one that escaped Load unconverted would fail the test instead
      // of passing as a proper message.
      RoomTuning::Load(root_, room);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  }

  // Set before each test and removed after it. Load receives it in the place of the data
  // directory.
  fs::path root_;
};

TEST_F(RoomTuningLoad, EveryShippedRoomLoads) {
  // Covers rooms 0, 1 and 2. The trace adds the room number to a failed expectation, which would
  // otherwise look the same for each pass. A throwing Load ends the test at that room, so later
  // rooms are then not reached.
  for (int room = 0; room < 3; ++room) {
    SCOPED_TRACE(room);
    const RoomTuning t = RoomTuning::Load(kShipped, room);
    // The label is the path relative to the project, with a "data/" prefix. The failure messages
    // use the same form even when the file was read from the scratch root, which lets the other
    // tests expect fixed text that does not depend on the temporary directory.
    EXPECT_EQ(t.FileLabel(), "data/rooms/room" + std::to_string(room) + ".json");
    EXPECT_EQ(t._Int_SceneNum, room);
    // An exact comparison is fine because 1 has an exact float form. The loader enforces the same
    // rule; the see_through_cover case below sets alpha to 0.5 and expects a refusal.
    EXPECT_EQ(t._Color_Cover.a, 1.0f);
    EXPECT_FALSE(t._Str_BackGroundPath.empty());
    EXPECT_EQ(t.taps.size(), static_cast<size_t>(RoomTuning::kTapLists));
    EXPECT_FALSE(t.items._Arr_Items.empty());
  }
}

// Every value lands in its own member: distinct values in every field catch two fields read
// into each other's place.
TEST_F(RoomTuningLoad, EveryValueLandsInItsStruct) {
  // Room 1 is the base, so the replacements below must obey that room's rules as well as being
  // distinct. Sections not assigned here keep their shipped values and are still checked by the
  // load.
  Json doc = Shipped(1);
  // Assigning a whole section drops its shipped fields. A required field left out of the list
  // would therefore stop the load, and no shipped value can slip through to satisfy an
  // expectation. A braced list whose elements are all pairs starting with a string becomes a JSON
  // object; other lists become arrays.
  doc["GameManager"] = {{"_Int_SceneNum", 1},
                        {"_Int_TaxRate", 31},
                        {"_Int_MAXLeaderboradCount", 77},
                        {"_Color_Cover", {0.1, 0.0, 0.2, 1.0}}};
  doc["BackGround"] = {{"_Str_Path", "Sprite/BackGround/Other_"}};
  // The floor of 90 seconds has to stay below the cap of 7200, and the cap must be a whole number
  // of seconds. The rate and the floor are free to be anything from 0 up within that.
  doc["Clock"] = {{"_Double_ADCoolTime", 300.0},
                  {"_Double_OffLineIncomeRate", 0.25},
                  {"_Double_OffLineTime_MIN", 90.0},
                  {"_Double_OffLineTime_MAX", 7200.0}};
  // These values differ from one another and still fit together: the threshold 600 is not above
  // the maximum 900, and the bar has the minimum of three colours. The middle colour is the one
  // compared later, since it differs from both neighbours and would expose a shifted index.
  doc["FeverGauge"] = {{"_Int_IncUnit", 11},
                       {"_Int_MaxGauge", 900},
                       {"_Int_Threshold", 600},
                       {"_Int_DecUnit", 7},
                       {"_Int_DecBoostThreshold", 4},
                       {"_Arr_BarColor", {{1, 1, 1, 1}, {1, 0.5, 0, 1}, {1, 0, 0, 1}}}};
  doc["MPSMeter"] = {{"_Float_MaxLifeTime", 8.5}, {"_Float_RefreshTime", 0.25}};
  // Seven looks are the least that room 1 accepts, because it shows seven classes. The left
  // turning point -2.5 lies left of 1.5, as the loader demands.
  doc["Player"] = {{"_Float_MoveSpeed", 0.03},
                   {"_Float_Max_x", 1.5},
                   {"_Float_Min_x", -2.5},
                   {"_Int_FeverFrameCount", 2},
                   {"_Arr_BasicSprite", {"L0", "L1", "L2", "L3", "L4", "L5", "L6"}},
                   {"_Arr_FeverSprite", {"F0", "F1"}}};
  doc["PrizeEffect"] = {{"_Int_PoolSize", 3}, {"_Color_PrizeText", {1, 0.5, 0.25, 1}}, {"_Int_FontSize", 28}};
  Json covers = Json::array();
  // Sixteen frames is the exact minimum for the _Int_FrameUnit of 2 set below: 8 x 2 = 16. Raising
  // the unit to 4 would need 32 names here.
  for (int i = 0; i < 16; ++i) covers.push_back("B" + std::to_string(i));
  // The two colour lists must have the same length, here two each. The piece and cat frames only
  // need one entry, and their different lengths, three and two, help to tell them apart.
  doc["ScratchMotion"] = {{"_Float_AnimSpd", 0.06},
                          {"_Float_AnimSpd_Piece", 0.04},
                          {"_Int_FrameUnit", 2},
                          {"_Arr_BackColor", {{1, 1, 1, 1}, {1, 0.9, 0.8, 1}}},
                          {"_Arr_PieceColor", {{0.5, 0.5, 0.5, 1}, {0.6, 0.5, 0.4, 1}}},
                          {"_Arr_ScratchBack", covers},
                          {"_Arr_ScratchPiece", {"P0", "P1", "P2"}},
                          {"_Arr_ScratchCat", {"C0", "C1"}}};
  doc["TapView"]["_Float_TapViewShowAnimFrame"] = 10;
  // Replaces the first list only. The loader insists on five lists, so the other four stay as
  // shipped, and the last of them is read back below to show that it was not disturbed.
  doc["TapView"]["_Arr_Tap"][0] = {{"cells", 6},
                                   {"_Float_Padding_Top", 6},
                                   {"_Float_Padding_Left", 4},
                                   {"_Float_Spacing_x", 2},
                                   {"_Float_Spacing_y", 12},
                                   {"_Int_VisibleCellColumn", 3},
                                   {"_Int_VisibleCellRow", 5}};
  // This object sits inside TapView in the file but arrives in a member of its own, itemSection,
  // not in tapView.
  doc["TapView"]["_MoonSection"] = {{"_Int_TargeIndex", 44}, {"_Float_SectionHight", 171}};
  // The place list must have one entry per part: four for the table with parts 4, one for the
  // outfit with parts 1. The first record leaves out "animated" and the second leaves out "scale",
  // so the expectations on those two check the defaults, false and 1.
  doc["Items"]["_Arr_Items"] = {
      {{"class", "Item_Table"}, {"tag", ""}, {"name", "Table"}, {"parts", 4}, {"subParts", 3}, {"scale", 0.5},
       {"at", {{1, 2}, {3, 4}, {5, 6}, {700, 1200}}}},
      {{"class", "Item"}, {"tag", "Spoon"}, {"name", "Outfit"}, {"parts", 1}, {"subParts", 0}, {"animated", true},
       {"at", {{360, 1100}}}}};
  // _Float_MinDelta may be negative but not above _Float_MaxDelta, and -0.03 against 0.08 also
  // catches a lost sign. The counts 17, 4, 3 and 23 all differ, so swapping any two of them would
  // be seen.
  doc["CoinAnimation"] = {{"_Arr_CoinSprite", {"K0", "K1", "K2"}},
                          {"_Arr_GemSprite", {"J0", "J1"}},
                          {"_Float_Target_y", 3.5},
                          {"_Float_StartVelocity", 0.25},
                          {"_Float_Gravity", 0.015},
                          {"_Float_MaxDelta", 0.08},
                          {"_Float_MinDelta", -0.03},
                          {"_Int_StayFrame", 9},
                          {"_Int_MoneyBagFrame", 21},
                          {"_Int_DefaultCoinCount", 17},
                          {"_Int_DefaultContainerCount", 4},
                          {"_Int_BounceCount", 3},
                          {"_Int_MAXCoinCount", 23},
                          {"_Float_BounceFactor", 0.6}};
  // Only the second record carries "shown". The first must then come back as false, which tests
  // the default next to an explicit true.
  doc["Girl"] = {{{"_Sprite", "G0"}, {"at", {-1.5, -3.5}}, {"_Float_MoveSpeed", 0.04}, {"_Float_MAX_X", 2}, {"_Float_MIN_X", -2}},
                 {{"_Sprite", "G1"}, {"at", {1, -4}}, {"_Float_MoveSpeed", 0.05}, {"_Float_MAX_X", 1.5}, {"_Float_MIN_X", -1},
                  {"shown", true}}};
  // The list needs one count per class tier, eight in total, although room 1 shows seven classes.
  // A zero count is allowed; the different first and last entries, 3 and 4, would reveal a
  // reversed list.
  doc["Comment_Player"] = {{"_Int_MaxNumOfPublicComment", 2},
                           {"_Arr_MaxNumOfComment", {3, 0, 1, 1, 1, 1, 1, 4}},
                           {"_Float_MinTime", 9},
                           {"_Float_DisappearTime", 2.5}};
  doc["GetItemView"] = {{"_Int_GetItemFrame", 20}, {"_Int_BackFrameRate", 3}, {"_Int_TextFrameRate", 1},
                        {"_Int_TranslateFrame", 24}, {"_Int_ScaleFrame", 6}, {"_Float_ScaleFactor", 0.25}};
  // GetItemView and GetFriendView both have an _Int_TextFrameRate, and both sections end up in the
  // same struct. The values 1 and 4 keep them apart: the friend one must land in
  // _Int_FriendTextFrameRate and must not overwrite the other.
  doc["GetFriendView"] = {{"_Int_TextFrameRate", 4}};
  Write(doc, 1);
  const RoomTuning t = RoomTuning::Load(root_, 1);

  // The size checks that use ASSERT stop the test when they fail, because the indexing after them
  // would read past the end of a shorter vector.
  ASSERT_EQ(t.girls.size(), 2u);
  EXPECT_EQ(t.girls[0]._Sprite, "G0");
  EXPECT_EQ(t.girls[0].at, (Vec2{-1.5f, -3.5f}));
  // Values such as 0.05 have no exact binary form, so float members are compared with a small
  // tolerance. The Clock members are held as doubles and compared exactly, since the JSON number
  // and the literal give the same double.
  EXPECT_FLOAT_EQ(t.girls[1]._Float_MoveSpeed, 0.05f);
  EXPECT_FLOAT_EQ(t.girls[1]._Float_MAX_X, 1.5f);
  EXPECT_FLOAT_EQ(t.girls[1]._Float_MIN_X, -1.0f);
  EXPECT_FALSE(t.girls[0].shown);
  EXPECT_TRUE(t.girls[1].shown);
  EXPECT_EQ(t.comment._Int_MaxNumOfPublicComment, 2);
  EXPECT_EQ(t.comment._Arr_MaxNumOfComment, (std::vector<int>{3, 0, 1, 1, 1, 1, 1, 4}));
  EXPECT_FLOAT_EQ(t.comment._Float_MinTime, 9.0f);
  EXPECT_FLOAT_EQ(t.comment._Float_DisappearTime, 2.5f);
  EXPECT_EQ(t.acquisition._Int_GetItemFrame, 20);
  EXPECT_EQ(t.acquisition._Int_BackFrameRate, 3);
  EXPECT_EQ(t.acquisition._Int_TextFrameRate, 1);
  EXPECT_EQ(t.acquisition._Int_TranslateFrame, 24);
  EXPECT_EQ(t.acquisition._Int_ScaleFrame, 6);
  EXPECT_FLOAT_EQ(t.acquisition._Float_ScaleFactor, 0.25f);
  EXPECT_EQ(t.acquisition._Int_FriendTextFrameRate, 4);

  const CoinAnimationTuning& c = t.coinAnimation;
  EXPECT_EQ(c._Arr_CoinSprite, (std::vector<std::string>{"K0", "K1", "K2"}));
  EXPECT_EQ(c._Arr_GemSprite, (std::vector<std::string>{"J0", "J1"}));
  EXPECT_FLOAT_EQ(c._Float_Target_y, 3.5f);
  EXPECT_FLOAT_EQ(c._Float_StartVelocity, 0.25f);
  EXPECT_FLOAT_EQ(c._Float_Gravity, 0.015f);
  EXPECT_FLOAT_EQ(c._Float_MaxDelta, 0.08f);
  EXPECT_FLOAT_EQ(c._Float_MinDelta, -0.03f);
  EXPECT_EQ(c._Int_StayFrame, 9);
  EXPECT_EQ(c._Int_MoneyBagFrame, 21);
  EXPECT_EQ(c._Int_DefaultCoinCount, 17);
  EXPECT_EQ(c._Int_DefaultContainerCount, 4);
  EXPECT_EQ(c._Int_BounceCount, 3);
  EXPECT_EQ(c._Int_MAXCoinCount, 23);
  EXPECT_FLOAT_EQ(c._Float_BounceFactor, 0.6f);

  EXPECT_EQ(t._Int_TaxRate, 31);
  EXPECT_EQ(t._Int_MAXLeaderboradCount, 77);
  EXPECT_EQ(t._Color_Cover, (Color{0.1f, 0.0f, 0.2f, 1.0f}));
  EXPECT_EQ(t._Str_BackGroundPath, "Sprite/BackGround/Other_");
  // The order of these checks does not matter, but the four values do: 7200, 300, 0.25 and 90 make
  // any mix-up between the two limits, the rate and the waiting time visible.
  EXPECT_EQ(t.clock._Double_OffLineTime_MAX, 7200.0);
  EXPECT_EQ(t.clock._Double_ADCoolTime, 300.0);
  EXPECT_EQ(t.clock._Double_OffLineIncomeRate, 0.25);
  EXPECT_EQ(t.clock._Double_OffLineTime_MIN, 90.0);

  EXPECT_EQ(t.feverGauge._Int_IncUnit, 11);
  EXPECT_EQ(t.feverGauge._Int_MaxGauge, 900);
  EXPECT_EQ(t.feverGauge._Int_Threshold, 600);
  EXPECT_EQ(t.feverGauge._Int_DecUnit, 7);
  EXPECT_EQ(t.feverGauge._Int_DecBoostThreshold, 4);
  ASSERT_EQ(t.feverGauge._Arr_BarColor.size(), 3u);
  EXPECT_EQ(t.feverGauge._Arr_BarColor[1], (Color{1.0f, 0.5f, 0.0f, 1.0f}));

  EXPECT_FLOAT_EQ(t.mpsMeter._Float_MaxLifeTime, 8.5f);
  EXPECT_FLOAT_EQ(t.mpsMeter._Float_RefreshTime, 0.25f);

  EXPECT_FLOAT_EQ(t.player._Float_MoveSpeed, 0.03f);
  EXPECT_FLOAT_EQ(t.player._Float_Max_x, 1.5f);
  EXPECT_FLOAT_EQ(t.player._Float_Min_x, -2.5f);
  EXPECT_EQ(t.player._Int_FeverFrameCount, 2);
  EXPECT_EQ(t.player._Arr_BasicSprite.size(), 7u);
  EXPECT_EQ(t.player._Arr_FeverSprite, (std::vector<std::string>{"F0", "F1"}));

  EXPECT_EQ(t.prizeEffect._Int_PoolSize, 3);
  EXPECT_EQ(t.prizeEffect._Color_PrizeText, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(t.prizeEffect._Int_FontSize, 28);

  EXPECT_FLOAT_EQ(t.scratchMotion._Float_AnimSpd, 0.06f);
  EXPECT_FLOAT_EQ(t.scratchMotion._Float_AnimSpd_Piece, 0.04f);
  EXPECT_EQ(t.scratchMotion._Int_FrameUnit, 2);
  EXPECT_EQ(t.scratchMotion._Arr_BackColor.size(), 2u);
  EXPECT_EQ(t.scratchMotion._Arr_PieceColor[1], (Color{0.6f, 0.5f, 0.4f, 1.0f}));
  EXPECT_EQ(t.scratchMotion._Arr_ScratchBack.size(), 16u);
  // Checking the last name as well as the count shows that the frames kept their order, which a
  // count of sixteen alone would not.
  EXPECT_EQ(t.scratchMotion._Arr_ScratchBack[15], "B15");
  EXPECT_EQ(t.scratchMotion._Arr_ScratchPiece, (std::vector<std::string>{"P0", "P1", "P2"}));
  EXPECT_EQ(t.scratchMotion._Arr_ScratchCat, (std::vector<std::string>{"C0", "C1"}));

  EXPECT_FLOAT_EQ(t.tapView._Float_TapViewShowAnimFrame, 10.0f);
  const TapTuning& list = t.taps.at(0);
  EXPECT_EQ(list.cells, 6);
  EXPECT_FLOAT_EQ(list._Float_Padding_Top, 6.0f);
  EXPECT_FLOAT_EQ(list._Float_Padding_Left, 4.0f);
  EXPECT_FLOAT_EQ(list._Float_Spacing_x, 2.0f);
  EXPECT_FLOAT_EQ(list._Float_Spacing_y, 12.0f);
  EXPECT_EQ(list._Int_VisibleCellColumn, 3);
  EXPECT_EQ(list._Int_VisibleCellRow, 5);
  // This value comes from the shipped file, not from the edits above. It is also the least the
  // loader takes for the last list: one row for each of the three rooms and one for the room to
  // come.
  EXPECT_EQ(t.taps.at(4).cells, 4);
  EXPECT_EQ(t.itemSection._Int_TargeIndex, 44);
  EXPECT_FLOAT_EQ(t.itemSection._Float_SectionHight, 171.0f);

  ASSERT_EQ(t.items._Arr_Items.size(), 2u);
  const ItemObjectTuning& table = t.items._Arr_Items[0];
  EXPECT_EQ(table.className, "Item_Table");
  EXPECT_EQ(table.tag, "");
  EXPECT_EQ(table.name, "Table");
  EXPECT_EQ(table.parts, 4);
  EXPECT_EQ(table.subParts, 3);
  EXPECT_FALSE(table.animated);
  EXPECT_FLOAT_EQ(table.scale, 0.5f);
  ASSERT_EQ(table.at.size(), 4u);
  EXPECT_EQ(table.at[3], (Vec2{700, 1200}));
  EXPECT_FLOAT_EQ(t.items._Arr_Items[1].scale, 1.0f);
  EXPECT_EQ(t.items._Arr_Items[1].tag, "Spoon");
  EXPECT_TRUE(t.items._Arr_Items[1].animated);
}

// The same method as the test before it, for the bonus timers and the visitor: replace whole
// sections with distinct values, load, and compare member by member.
TEST_F(RoomTuningLoad, BonusAndVisitorValuesLandInTheirStructs) {
  Json doc = Shipped(1);
  doc["BuffManager"] = {{"_Int_MaxBufTime_AutoScratch", 11},
                        {"_Int_MaxBufTime_CatScratch", 22},
                        {"_Int_MaxBufTime_DoubleIncome", 33},
                        {"_Float_AutoScratchFrame", 0.25}};
  // The values must pass the rules that tie fields together. The longest interval 20 is above the
  // shortest 10, the longest walk 0.75 is not below 0.5, and the area from -1 to 3 is 4 wide, well
  // over twice the stop inset of 0.25, which is 0.5.
  doc["LuckyCat"] = {{"_Sprite_Idle", "R"},          {"_Arr_IdleMotionSprite", {"I0", "I1"}},
                     {"_Arr_MoveSprite", {"M0"}},    {"_Int_MinApperTime", 10},
                     {"_Int_MaxApperTime", 20},      {"_Float_MinPos_X", -1.0},
                     {"_Float_MaxPos_X", 3.0},       {"_Float_Pos_Y", -4.5},
                     {"_Float_OffScreenMargin", 2.0}, {"_Float_StopInset", 0.25},
                     {"_Float_MinMoveTime", 0.5},    {"_Float_MaxMoveTime", 0.75},
                     {"_Float_MoveSpeed", 0.05},     {"_Int_IdleSpriteFrameRate", 4},
                     {"_Int_MoveSpriteFrameRate", 3}};
  // A separate section of the file, yet its one field is read into the visitor's struct, so it is
  // checked on luckyCat at the end. Zero is the lowest value accepted; -1 is refused in the
  // broken-value cases.
  doc["PopUpView_LuckyCat"] = {{"_Float_TextAnimDuration", 0.0}};
  Write(doc, 1);
  const RoomTuning t = RoomTuning::Load(root_, 1);
  EXPECT_EQ(t.buffManager._Int_MaxBufTime_AutoScratch, 11);
  EXPECT_EQ(t.buffManager._Int_MaxBufTime_CatScratch, 22);
  EXPECT_EQ(t.buffManager._Int_MaxBufTime_DoubleIncome, 33);
  EXPECT_FLOAT_EQ(t.buffManager._Float_AutoScratchFrame, 0.25f);
  const LuckyCatTuning& c = t.luckyCat;
  EXPECT_EQ(c._Sprite_Idle, "R");
  EXPECT_EQ(c._Arr_IdleMotionSprite, (std::vector<std::string>{"I0", "I1"}));
  EXPECT_EQ(c._Arr_MoveSprite, (std::vector<std::string>{"M0"}));
  EXPECT_EQ(c._Int_MinApperTime, 10);
  EXPECT_EQ(c._Int_MaxApperTime, 20);
  EXPECT_FLOAT_EQ(c._Float_MinPos_X, -1.0f);
  EXPECT_FLOAT_EQ(c._Float_MaxPos_X, 3.0f);
  EXPECT_FLOAT_EQ(c._Float_Pos_Y, -4.5f);
  EXPECT_FLOAT_EQ(c._Float_OffScreenMargin, 2.0f);
  EXPECT_FLOAT_EQ(c._Float_StopInset, 0.25f);
  EXPECT_FLOAT_EQ(c._Float_MinMoveTime, 0.5f);
  EXPECT_FLOAT_EQ(c._Float_MaxMoveTime, 0.75f);
  EXPECT_FLOAT_EQ(c._Float_MoveSpeed, 0.05f);
  EXPECT_EQ(c._Int_IdleSpriteFrameRate, 4);
  EXPECT_EQ(c._Int_MoveSpriteFrameRate, 3);
  // No typing at all is allowed: the description then shows a letter a frame.
  EXPECT_FLOAT_EQ(c._Float_TextAnimDuration, 0.0f);
}

TEST_F(RoomTuningLoad, BackgroundNamesCoverEveryClassTheRoomShows) {
  // The comparison covers content, order and length. Seven classes give the backgrounds 0 to 6 in
  // rising order, and the _KR variant of background 0 comes last, eight names in total. A name
  // repeated for a folded class would make the list too long.
  const std::vector<std::string> names = RoomTuning::Load(kShipped, 1).BackGroundSpriteNames();
  // Room 1 folds classes 6 and up into background 6.
  EXPECT_EQ(names, (std::vector<std::string>{"Sprite/BackGround/Room1_0", "Sprite/BackGround/Room1_1",
                                             "Sprite/BackGround/Room1_2", "Sprite/BackGround/Room1_3",
                                             "Sprite/BackGround/Room1_4", "Sprite/BackGround/Room1_5",
                                             "Sprite/BackGround/Room1_6", "Sprite/BackGround/Room1_0_KR"}));
}

// One broken value of the shipped room 1 and the one line that must stop the start.
struct Broken {
  // Becomes part of the test's name, so it must be unique in the list and use letters, digits and
  // underscores only, as GoogleTest requires.
  const char* name;
  // A path to something that does not exist is allowed when a value is written: the missing key is
  // then created. That is how the unknown-field cases add a misspelt name while the correct field
  // stays in place.
  const char* at;    // JSON pointer into the room file
  Json value;        // the value written there; a discarded value removes the field instead
  // The expected text in full, without the file prefix. It must match to the character, including
  // how the rejected value is printed: 3.0 appears as 3, 3e9 as 3e+09, and a text keeps its
  // quotes.
  const char* line;  // after "data/rooms/room1.json: "
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the namespace
// of Broken. It makes a failure report show the short case name instead of the whole record.
void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

// A discarded value is a state of the Json type that no file content can produce. It can therefore
// mean "take the field out" without being confused with null, which would be a real value to
// write.
const Json kRemove = Json(Json::value_t::discarded);

// The base fixture already derives from testing::Test, so the parameter support comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class RoomTuningBroken : public RoomTuningLoad, public ::testing::WithParamInterface<Broken> {};

// Applies one change to the shipped room 1, loads the result and compares the complete message. As
// nothing else in the document is altered, the message must come from the rule under test.
TEST_P(RoomTuningBroken, StopsTheLoadWithOneLineNamingFileAndField) {
  const Broken& c = GetParam();
  Json doc = Shipped(1);
  const Pointer at(c.at);
  if (c.value.is_discarded()) {
    // Removal works on the container that holds the last step of the path. For "/FeverGauge" the
    // parent pointer is empty and means the whole document; for "/TapView/_Arr_Tap/4" it is the
    // list itself.
    Json& parent = doc[at.parent_pointer()];
    // A list erases by position and an object by key, so the last step has to become a number in
    // the first case. Erasing an element closes the gap: taking entry 2 out of three gold bag
    // rates leaves two, which is why that case expects a wrong length and not a missing field.
    if (parent.is_array())
      parent.erase(std::stoul(at.back()));
    else
      parent.erase(at.back());
  } else {
    // Creates the key if it is absent and overwrites it otherwise. A mistyped path in the table
    // thus adds an unknown field and yields a different message, so the comparison below fails
    // instead of passing unnoticed.
    doc[at] = c.value;
  }
  Write(doc, 1);
  const std::string error = ErrorOf(1);
  // Equality covers the prefix too, which names the project path although the file lies in the
  // scratch root. A load that wrongly succeeds gives "(no error)" here.
  EXPECT_EQ(error, std::string("data/rooms/room1.json: ") + c.line);
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Builds a list of n distinct, non-empty names: "L" with 3 gives L0, L1, L2. Distinct and
// non-empty matters because the loader rejects an empty name, and the cases using this are about
// the length alone.
Json Names(const char* stem, int n) {
  Json names = Json::array();
  for (int i = 0; i < n; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Many cases sit right beside a limit, and their messages quote shipped room 1 values. A threshold
// of 1000000 is measured against the maximum 1000, and 15 cover frames miss 8 x 2 = 16. Weights
// 600 and 500 add up to 1100, over 1000. A right edge of -2 is only 0.6 from the left edge -2.6,
// too little for twice the stop inset. Range checks on one field have different wording from rules
// between fields, so 0 and 1000000 for the same threshold expect different texts. The case name
// becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Values, RoomTuningBroken,
    ::testing::Values(
        // --- the file's shape ---
        Broken{"unknown_section", "/TaskContorl", Json::object(), "TaskContorl: unknown section"},
        Broken{"missing_section", "/FeverGauge", kRemove, "FeverGauge: missing: expected an object of fields"},
        Broken{"section_not_an_object", "/GameManager", {1, 2}, "GameManager: expected an object of fields, not [1,2]"},
        Broken{"unknown_field", "/FeverGauge/_Int_MaxGuage", 1000, "FeverGauge: unknown field \"_Int_MaxGuage\""},
        // --- game manager and background ---
        Broken{"wrong_room_number", "/GameManager/_Int_SceneNum", 2,
               "GameManager._Int_SceneNum: must be this room's number 1, not 2"},
        Broken{"see_through_cover", "/GameManager/_Color_Cover", {0, 0, 0, 0.5},
               "GameManager._Color_Cover: the fade cover must be opaque (alpha 1)"},
        Broken{"cover_channel_out_of_range", "/GameManager/_Color_Cover", {0, 255, 0, 1},
               "GameManager._Color_Cover: expected a colour [r, g, b, a] with channels from 0 to 1, not [0,255,0,1]"},
        Broken{"tax_above_100", "/GameManager/_Int_TaxRate", 133,
               "GameManager._Int_TaxRate: expected a whole number from 0 to 100, not 133"},
        Broken{"leaderboard_never", "/GameManager/_Int_MAXLeaderboradCount", 0,
               "GameManager._Int_MAXLeaderboradCount: expected a whole number from 1 up, not 0"},
        Broken{"empty_background_path", "/BackGround/_Str_Path", "",
               "BackGround._Str_Path: expected a non-empty text, not \"\""},
        // --- clock ---
        Broken{"clock_missing", "/Clock", kRemove, "Clock: missing: expected an object of fields"},
        Broken{"clock_no_field", "/Clock/_Double_OffLineTime_MAX", kRemove,
               "Clock._Double_OffLineTime_MAX: missing: expected a number"},
        Broken{"clock_text", "/Clock/_Double_OffLineTime_MAX", "8h",
               "Clock._Double_OffLineTime_MAX: expected a number, not \"8h\""},
        Broken{"clock_zero", "/Clock/_Double_OffLineTime_MAX", 0,
               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, not 0"},
        Broken{"clock_negative", "/Clock/_Double_OffLineTime_MAX", -60,
               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, not -60"},
        Broken{"clock_fraction", "/Clock/_Double_OffLineTime_MAX", 28800.5,
               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, not 28800.5"},
        Broken{"clock_floor_at_the_cap", "/Clock/_Double_OffLineTime_MIN", 28800,
               "Clock._Double_OffLineTime_MIN: must be 0 or more and below _Double_OffLineTime_MAX, not 28800"},
        Broken{"clock_negative_rate", "/Clock/_Double_OffLineIncomeRate", -1,
               "Clock._Double_OffLineIncomeRate: must be 0 or more, not -1"},
        Broken{"clock_negative_cool_down", "/Clock/_Double_ADCoolTime", -1,
               "Clock._Double_ADCoolTime: must be 0 or more seconds, not -1"},
        Broken{"clock_longer_than_a_reminder_waits", "/Clock/_Double_OffLineTime_MAX", 3e9,
               "Clock._Double_OffLineTime_MAX: must be a whole number of seconds from 1 to 2147483647, not 3e+09"},
        // --- fever gauge ---
        Broken{"gauge_maximum_zero", "/FeverGauge/_Int_MaxGauge", 0,
               "FeverGauge._Int_MaxGauge: expected a whole number from 1 up, not 0"},
        Broken{"gauge_maximum_negative", "/FeverGauge/_Int_MaxGauge", -5,
               "FeverGauge._Int_MaxGauge: expected a whole number from 1 up, not -5"},
        Broken{"threshold_zero", "/FeverGauge/_Int_Threshold", 0,
               "FeverGauge._Int_Threshold: expected a whole number from 1 up, not 0"},
        Broken{"threshold_above_maximum", "/FeverGauge/_Int_Threshold", 1000000,
               "FeverGauge._Int_Threshold: must not be above _Int_MaxGauge 1000, not 1000000"},
        Broken{"threshold_missing", "/FeverGauge/_Int_Threshold", kRemove,
               "FeverGauge._Int_Threshold: missing: expected a whole number from 1 up"},
        Broken{"tap_unit_negative", "/FeverGauge/_Int_IncUnit", -1,
               "FeverGauge._Int_IncUnit: expected a whole number from 0 up, not -1"},
        Broken{"drain_unit_negative", "/FeverGauge/_Int_DecUnit", -1,
               "FeverGauge._Int_DecUnit: expected a whole number from 0 up, not -1"},
        Broken{"drain_unit_text", "/FeverGauge/_Int_DecUnit", "two",
               "FeverGauge._Int_DecUnit: expected a whole number from 0 up, not \"two\""},
        Broken{"boost_negative", "/FeverGauge/_Int_DecBoostThreshold", -1,
               "FeverGauge._Int_DecBoostThreshold: expected a whole number from 0 up, not -1"},
        Broken{"two_bar_colours", "/FeverGauge/_Arr_BarColor", {{1, 1, 1, 1}, {1, 0, 0, 1}},
               "FeverGauge._Arr_BarColor: expected a list of at least 3 elements, not 2 elements"},
        Broken{"bar_colour_not_a_colour", "/FeverGauge/_Arr_BarColor/1", 1,
               "FeverGauge._Arr_BarColor[1]: expected a colour [r, g, b, a] with channels from 0 to 1, not 1"},
        // --- income meter ---
        Broken{"refresh_zero", "/MPSMeter/_Float_RefreshTime", 0,
               "MPSMeter._Float_RefreshTime: expected a number above 0, not 0"},
        Broken{"refresh_negative", "/MPSMeter/_Float_RefreshTime", -1.5,
               "MPSMeter._Float_RefreshTime: expected a number above 0, not -1.5"},
        Broken{"lifetime_zero", "/MPSMeter/_Float_MaxLifeTime", 0,
               "MPSMeter._Float_MaxLifeTime: expected a number above 0, not 0"},
        Broken{"lifetime_text", "/MPSMeter/_Float_MaxLifeTime", "long",
               "MPSMeter._Float_MaxLifeTime: expected a number above 0, not \"long\""},
        Broken{"lifetime_beyond_a_float", "/MPSMeter/_Float_MaxLifeTime", 1e300,
               "MPSMeter._Float_MaxLifeTime: expected a number that fits a float, not 1e+300"},
        // --- avatar ---
        Broken{"turning_points_crossed", "/Player/_Float_Min_x", 3.0,
               "Player._Float_Min_x: the left turning point must lie left of _Float_Max_x 2.2, not at 3"},
        Broken{"turning_points_equal", "/Player/_Float_Min_x", 2.2,
               "Player._Float_Min_x: the left turning point must lie left of _Float_Max_x 2.2, not at 2.2"},
        Broken{"standing_still", "/Player/_Float_MoveSpeed", 0,
               "Player._Float_MoveSpeed: expected a number above 0, not 0"},
        Broken{"walking_backwards", "/Player/_Float_MoveSpeed", -0.02,
               "Player._Float_MoveSpeed: expected a number above 0, not -0.02"},
        Broken{"overlay_hold_negative", "/Player/_Int_FeverFrameCount", -1,
               "Player._Int_FeverFrameCount: expected a whole number from 0 up, not -1"},
        Broken{"no_overlay_frames", "/Player/_Arr_FeverSprite", Json::array(),
               "Player._Arr_FeverSprite: expected a list of at least 1 element, not 0 elements"},
        Broken{"empty_look_name", "/Player/_Arr_BasicSprite/3", "",
               "Player._Arr_BasicSprite[3]: expected a non-empty text, not \"\""},
        Broken{"too_few_looks", "/Player/_Arr_BasicSprite", Names("L", 6),
               "Player._Arr_BasicSprite: this room shows 7 classes, so it needs as many looks, not 6"},
        // --- prize texts ---
        Broken{"no_prize_texts", "/PrizeEffect/_Int_PoolSize", 0,
               "PrizeEffect._Int_PoolSize: expected a whole number from 1 to 64, not 0"},
        Broken{"prize_texts_by_the_thousand", "/PrizeEffect/_Int_PoolSize", 4000,
               "PrizeEffect._Int_PoolSize: expected a whole number from 1 to 64, not 4000"},
        Broken{"prize_font_zero", "/PrizeEffect/_Int_FontSize", 0,
               "PrizeEffect._Int_FontSize: expected a whole number from 1 to 200, not 0"},
        Broken{"prize_colour_missing", "/PrizeEffect/_Color_PrizeText", kRemove,
               "PrizeEffect._Color_PrizeText: missing: expected a colour [r, g, b, a] with channels from 0 to 1"},
        // --- scratch motion ---
        Broken{"frame_unit_3", "/ScratchMotion/_Int_FrameUnit", 3,
               "ScratchMotion._Int_FrameUnit: must divide 8 (1, 2, 4 or 8), not 3"},
        Broken{"frame_unit_0", "/ScratchMotion/_Int_FrameUnit", 0,
               "ScratchMotion._Int_FrameUnit: must divide 8 (1, 2, 4 or 8), not 0"},
        Broken{"frame_unit_16", "/ScratchMotion/_Int_FrameUnit", 16,
               "ScratchMotion._Int_FrameUnit: must divide 8 (1, 2, 4 or 8), not 16"},
        Broken{"too_few_cover_frames", "/ScratchMotion/_Arr_ScratchBack", Names("B", 15),
               "ScratchMotion._Arr_ScratchBack: needs at least 8 x _Int_FrameUnit = 16 frames, not 15"},
        Broken{"crumb_tints_short", "/ScratchMotion/_Arr_PieceColor", {{1, 1, 1, 1}},
               "ScratchMotion._Arr_PieceColor: needs as many colours as _Arr_BackColor (6), not 1"},
        Broken{"no_cover_tints", "/ScratchMotion/_Arr_BackColor", Json::array(),
               "ScratchMotion._Arr_BackColor: expected a list of at least 1 element, not 0 elements"},
        Broken{"no_crumb_frames", "/ScratchMotion/_Arr_ScratchPiece", Json::array(),
               "ScratchMotion._Arr_ScratchPiece: expected a list of at least 1 element, not 0 elements"},
        Broken{"no_cat_frames", "/ScratchMotion/_Arr_ScratchCat", Json::array(),
               "ScratchMotion._Arr_ScratchCat: expected a list of at least 1 element, not 0 elements"},
        Broken{"cat_frame_not_a_name", "/ScratchMotion/_Arr_ScratchCat/2", 7,
               "ScratchMotion._Arr_ScratchCat[2]: expected a non-empty text, not 7"},
        Broken{"motion_speed_zero", "/ScratchMotion/_Float_AnimSpd", 0,
               "ScratchMotion._Float_AnimSpd: expected a number above 0, not 0"},
        Broken{"crumb_speed_negative", "/ScratchMotion/_Float_AnimSpd_Piece", -1,
               "ScratchMotion._Float_AnimSpd_Piece: expected a number above 0, not -1"},
        // --- tab panel, its lists and the goal block ---
        Broken{"slide_of_no_frames", "/TapView/_Float_TapViewShowAnimFrame", 0,
               "TapView._Float_TapViewShowAnimFrame: expected a number from 1 to 600, not 0"},
        Broken{"four_lists", "/TapView/_Arr_Tap/4", kRemove,
               "TapView._Arr_Tap: expected a list of 5 elements, not 4 elements"},
        Broken{"list_not_an_object", "/TapView/_Arr_Tap/3", 12,
               "TapView._Arr_Tap[3]: expected an object of fields, not 12"},
        Broken{"no_columns", "/TapView/_Arr_Tap/2/_Int_VisibleCellColumn", 0,
               "TapView._Arr_Tap[2]._Int_VisibleCellColumn: expected a whole number from 1 up, not 0"},
        Broken{"no_rows", "/TapView/_Arr_Tap/0/_Int_VisibleCellRow", 0,
               "TapView._Arr_Tap[0]._Int_VisibleCellRow: expected a whole number from 1 up, not 0"},
        Broken{"negative_spacing", "/TapView/_Arr_Tap/0/_Float_Spacing_y", -1,
               "TapView._Arr_Tap[0]._Float_Spacing_y: expected a number from 0 up, not -1"},
        Broken{"negative_pool", "/TapView/_Arr_Tap/1/cells", -3,
               "TapView._Arr_Tap[1].cells: expected a whole number from 0 to 64, not -3"},
        Broken{"room_list_short_of_its_rows", "/TapView/_Arr_Tap/4/cells", 3,
               "TapView._Arr_Tap[4].cells: the room list pools one row per room and one for the room to come: 4, not 3"},
        Broken{"a_part_without_its_place", "/Items/_Arr_Items/4/at", Json::array({{1, 2}, {3, 4}}),
               "Items._Arr_Items record 4 (\"Gallery\"): at: expected a list of 3 elements, not 2 elements"},
        Broken{"a_place_off_the_room", "/Items/_Arr_Items/0/at/0", Json::array({5000, 2}),
               "Items._Arr_Items record 0 (\"Outfit\"): at[0][0]: expected a number from -1000 to 2000, not 5000"},
        Broken{"friend_rows_short_of_the_types", "/TapView/_Arr_Tap/2/cells", 3,
               "TapView._Arr_Tap[2].cells: the friend list pools one row per friend type: 4, not 3"},
        Broken{"padding_text", "/TapView/_Arr_Tap/0/_Float_Padding_Top", "six",
               "TapView._Arr_Tap[0]._Float_Padding_Top: expected a number, not \"six\""},
        Broken{"unknown_list_field", "/TapView/_Arr_Tap/1/_Float_Spacing_z", 3,
               "TapView._Arr_Tap[1]: unknown field \"_Float_Spacing_z\""},
        Broken{"negative_section_height", "/TapView/_MoonSection/_Float_SectionHight", -5,
               "TapView._MoonSection._Float_SectionHight: expected a number from 0 up, not -5"},
        Broken{"negative_section_entry", "/TapView/_MoonSection/_Int_TargeIndex", -1,
               "TapView._MoonSection._Int_TargeIndex: expected a whole number from 0 up, not -1"},
        // --- the objects items are placed on ---
        Broken{"items_not_a_list", "/Items/_Arr_Items", Json::object(),
               "Items._Arr_Items: expected a list, not {}"},
        Broken{"unknown_object_class", "/Items/_Arr_Items/2/class", "Item_Sofa",
               "Items._Arr_Items record 2 (\"Chandelier\"): class: must be Item, Item_Closet or Item_Table, not "
               "\"Item_Sofa\""},
        Broken{"object_without_parts", "/Items/_Arr_Items/1/parts", 0,
               "Items._Arr_Items record 1 (\"Piano\"): parts: expected a whole number from 1 to 64, not 0"},
        Broken{"more_secondary_parts_than_parts", "/Items/_Arr_Items/4/subParts", 4,
               "Items._Arr_Items record 4 (\"Gallery\"): subParts: expected a whole number from 0 to 3, not 4"},
        Broken{"object_without_a_name", "/Items/_Arr_Items/3/name", "",
               "Items._Arr_Items record 3: name: expected a non-empty text, not \"\""},
        Broken{"object_tag_missing", "/Items/_Arr_Items/0/tag", kRemove,
               "Items._Arr_Items record 0 (\"Outfit\"): tag: missing: expected a text"},
        Broken{"animated_as_text", "/Items/_Arr_Items/5/animated", "yes",
               "Items._Arr_Items record 5 (\"Cinema\"): animated: expected true or false, not \"yes\""},
        Broken{"unknown_object_field", "/Items/_Arr_Items/6/colour", "red",
               "Items._Arr_Items record 6 (\"Cellar\"): unknown field \"colour\""},
        // --- coin and gem bursts ---
        Broken{"bursts_missing", "/CoinAnimation", kRemove, "CoinAnimation: missing: expected an object of fields"},
        // --- prize wheel ---
        Broken{"wheel_missing", "/Roulette", kRemove, "Roulette: missing: expected an object of fields"},
        Broken{"wheel_video_hour_negative", "/Roulette/AD_Duration", -1,
               "Roulette.AD_Duration: expected a number from 0 to 604800, not -1"},
        Broken{"wheel_too_light_for_its_torque", "/Roulette/_Float_Inertia", 100,
               "Roulette._Float_Inertia: expected a number from 10000 to 1e+09, not 100"},
        Broken{"wheel_that_never_stops", "/Roulette/_Float_AngularDrag", 0,
               "Roulette._Float_AngularDrag: expected a number from 0.01 to 100, not 0"},
        Broken{"no_coin_looks", "/CoinAnimation/_Arr_CoinSprite", Json::array(),
               "CoinAnimation._Arr_CoinSprite: expected a list of at least 1 element, not 0 elements"},
        Broken{"no_gem_looks", "/CoinAnimation/_Arr_GemSprite", Json::array(),
               "CoinAnimation._Arr_GemSprite: expected a list of at least 1 element, not 0 elements"},
        Broken{"coins_that_never_fall", "/CoinAnimation/_Float_Gravity", 0,
               "CoinAnimation._Float_Gravity: expected a number above 0, not 0"},
        Broken{"floor_above_the_start", "/CoinAnimation/_Float_Target_y", -1,
               "CoinAnimation._Float_Target_y: expected a number above 0, not -1"},
        Broken{"sideways_range_crossed", "/CoinAnimation/_Float_MinDelta", 0.5,
               "CoinAnimation._Float_MinDelta: must not be above _Float_MaxDelta 0.07, not 0.5"},
        Broken{"one_frame_flight", "/CoinAnimation/_Int_MoneyBagFrame", 1,
               "CoinAnimation._Int_MoneyBagFrame: expected a whole number from 2 to 600, not 1"},
        Broken{"no_sprites_per_burst", "/CoinAnimation/_Int_MAXCoinCount", 0,
               "CoinAnimation._Int_MAXCoinCount: expected a whole number from 1 to 200, not 0"},
        Broken{"negative_rest", "/CoinAnimation/_Int_StayFrame", -1,
               "CoinAnimation._Int_StayFrame: expected a whole number from 0 to 600, not -1"},
        Broken{"bounces_growing", "/CoinAnimation/_Float_BounceFactor", 1.5,
               "CoinAnimation._Float_BounceFactor: expected a number from 0 to 1, not 1.5"},
        Broken{"coins_by_the_thousand", "/CoinAnimation/_Int_DefaultCoinCount", 5000,
               "CoinAnimation._Int_DefaultCoinCount: expected a whole number from 0 to 1000, not 5000"},
        // --- tasks and the tutorial ---
        Broken{"one_task_kind", "/TaskControl/_Int_MaxTaskNum", 1,
               "TaskControl._Int_MaxTaskNum: expected a whole number from 2 to 100, not 1"},
        Broken{"empty_pause", "/TaskControl/_Int_MaxTime", 60,
               "TaskControl._Int_MaxTime: the pause's end is exclusive, so it must be above _Int_MinTime 60, not 60"},
        Broken{"weights_past_a_thousand", "/TaskControl/_Arr_ChanceSet_7", {600, 500},
               "TaskControl._Arr_ChanceSet_7: per-mille weights must add up to at most 1000, not 1100"},
        Broken{"negative_weight", "/TaskControl/_Arr_ChanceSet_3", {100, -20},
               "TaskControl._Arr_ChanceSet_3[1]: expected a whole number from 0 to 1000, not -20"},
        Broken{"no_weights", "/TaskControl/_Arr_ChanceSet_3", Json::array(),
               "TaskControl._Arr_ChanceSet_3: expected a list of at least 1 element, not 0 elements"},
        Broken{"pages_past_the_animation", "/TutorialView/_Int_MaxIndex", 11,
               "TutorialView._Int_MaxIndex: expected a whole number from 1 to 10, not 11"},
        Broken{"no_free_coin_section", "/PopUpView", kRemove, 
               "PopUpView: missing: expected an object of fields"},
        Broken{"free_coins_below_nothing", "/PopUpView/_Double_ADRewardRate", -1, 
               "PopUpView._Double_ADRewardRate: expected a number from 0 up, not -1"},
        Broken{"review_label_below_nothing", "/PopUpView/_Int_RewardReview", -5, 
               "PopUpView._Int_RewardReview: expected a whole number from 0 up, not -5"},
        Broken{"review_wait_as_text", "/PopUpView/_Double_WaitForReward", "long", 
               "PopUpView._Double_WaitForReward: expected a number, not \"long\""},
        Broken{"a_gold_bag_short", "/ShopControl/_Arr_MPSRate/2", kRemove, 
               "ShopControl._Arr_MPSRate: expected a list of 3 elements, not 2 elements"},
        Broken{"a_gold_bag_too_many", "/ShopControl/_Arr_MPSRate", Json::array({1, 2, 3, 4}), 
               "ShopControl._Arr_MPSRate: expected a list of 3 elements, not 4 elements"},
        Broken{"an_entry_for_nothing", "/ShopControl/_Arr_Cost/4", 0, 
               "ShopControl._Arr_Cost[4]: expected a whole number from 1 up, not 0"},
        Broken{"an_entry_without_a_price", "/ShopControl/_Arr_Cost/5", kRemove, 
               "ShopControl._Arr_Cost: expected a list of 6 elements, not 5 elements"},
        Broken{"a_banner_without_messages", "/FlowTextView/_Arr_FlowString", Json::array(), 
               "FlowTextView._Arr_FlowString: expected a list of at least 1 element, not 0 elements"},
        Broken{"an_empty_banner_message", "/FlowTextView/_Arr_FlowString/0", "", 
               "FlowTextView._Arr_FlowString[0]: expected a non-empty text, not \"\""},
        Broken{"a_banner_standing_still", "/FlowTextView/_Float_FlowSpeed", 0, 
               "FlowTextView._Float_FlowSpeed: expected a number above 0, not 0"},
        Broken{"a_banner_resting_back_in_time", "/FlowTextView/_Float_Interval", -1, 
               "FlowTextView._Float_Interval: expected a number from 0 up, not -1"},
        // --- companions, remarks and celebrations ---
        Broken{"companions_missing", "/Girl", kRemove, "Girl: missing: expected a list"},
        Broken{"companion_turning_points_crossed", "/Girl/1/_Float_MIN_X", 3.5,
               "Girl[1]._Float_MIN_X: the left turning point must lie left of _Float_MAX_X 2.9, not at 3.5"},
        Broken{"companion_standing_still", "/Girl/0/_Float_MoveSpeed", 0,
               "Girl[0]._Float_MoveSpeed: expected a number above 0, not 0"},
        Broken{"companion_without_a_look", "/Girl/2/_Sprite", "",
               "Girl[2]._Sprite: expected a non-empty text, not \"\""},
        Broken{"remarks_short_of_a_tier", "/Comment_Player/_Arr_MaxNumOfComment", {3, 3, 3},
               "Comment_Player._Arr_MaxNumOfComment: needs one count per class tier (8), not 3"},
        Broken{"remarks_never_spaced", "/Comment_Player/_Float_MinTime", 0,
               "Comment_Player._Float_MinTime: expected a number above 0, not 0"},
        Broken{"flight_of_no_frames", "/GetItemView/_Int_TranslateFrame", 0,
               "GetItemView._Int_TranslateFrame: expected a whole number from 1 to 600, not 0"},
        Broken{"bounce_of_no_steps", "/GetItemView/_Int_ScaleFrame", 0,
               "GetItemView._Int_ScaleFrame: expected a whole number from 1 to 60, not 0"},
        Broken{"friend_view_unknown_field", "/GetFriendView/_Int_TranslateFrame", 3,
               "GetFriendView: unknown field \"_Int_TranslateFrame\""},
        // --- bonus timers ---
        Broken{"buffs_missing", "/BuffManager", kRemove, "BuffManager: missing: expected an object of fields"},
        Broken{"award_of_no_time", "/BuffManager/_Int_MaxBufTime_CatScratch", 0,
               "BuffManager._Int_MaxBufTime_CatScratch: expected a whole number from 1 up, not 0"},
        Broken{"scratching_never", "/BuffManager/_Float_AutoScratchFrame", 0,
               "BuffManager._Float_AutoScratchFrame: expected a number from 0.01 to 1, not 0"},
        Broken{"countdown_slower_than_a_second", "/BuffManager/_Float_AutoScratchFrame", 2.5,
               "BuffManager._Float_AutoScratchFrame: expected a number from 0.01 to 1, not 2.5"},
        Broken{"buff_field_misspelt", "/BuffManager/_Int_MaxBufTime_Auto", 60,
               "BuffManager: unknown field \"_Int_MaxBufTime_Auto\""},
        // --- the lucky visitor and its pop-up ---
        Broken{"cat_missing", "/LuckyCat", kRemove, "LuckyCat: missing: expected an object of fields"},
        Broken{"cat_interval_empty", "/LuckyCat/_Int_MaxApperTime", 300,
               "LuckyCat._Int_MaxApperTime: must be above _Int_MinApperTime 300, not 300"},
        Broken{"cat_interval_negative", "/LuckyCat/_Int_MinApperTime", -5,
               "LuckyCat._Int_MinApperTime: expected a whole number from 0 up, not -5"},
        Broken{"cat_no_walk", "/LuckyCat/_Arr_MoveSprite", Json::array(),
               "LuckyCat._Arr_MoveSprite: expected a list of at least 1 element, not 0 elements"},
        Broken{"cat_no_rest_look", "/LuckyCat/_Sprite_Idle", "", "LuckyCat._Sprite_Idle: expected a non-empty text, not \"\""},
        Broken{"cat_area_too_narrow", "/LuckyCat/_Float_MaxPos_X", -2.0,
               "LuckyCat._Float_MaxPos_X: must lie more than twice _Float_StopInset right of _Float_MinPos_X -2.6, not "
               "at -2"},
        Broken{"cat_standing_still", "/LuckyCat/_Float_MoveSpeed", 0,
               "LuckyCat._Float_MoveSpeed: expected a number above 0, not 0"},
        Broken{"cat_walks_shorter_than_least", "/LuckyCat/_Float_MaxMoveTime", 1.0,
               "LuckyCat._Float_MaxMoveTime: must not be below _Float_MinMoveTime 1.5, not 1"},
        Broken{"cat_idle_never_changes", "/LuckyCat/_Int_IdleSpriteFrameRate", 0,
               "LuckyCat._Int_IdleSpriteFrameRate: expected a whole number from 1 up, not 0"},
        Broken{"cat_enters_on_screen", "/LuckyCat/_Float_OffScreenMargin", 0,
               "LuckyCat._Float_OffScreenMargin: expected a number above 0, not 0"},
        Broken{"typing_backwards", "/PopUpView_LuckyCat/_Float_TextAnimDuration", -1,
               "PopUpView_LuckyCat._Float_TextAnimDuration: expected a number from 0 up, not -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the limit from both sides for each room: one look fewer than the classes shown must fail,
// the exact number must load. The limits are 6, 7 and 8 for rooms 0, 1 and 2.
TEST_F(RoomTuningLoad, EachRoomWantsALookForEveryClassItShows) {
  // Rooms 0 and 1 fold the top classes together; room 2 shows all eight.
  const struct {
    int room, looks;
    bool ok;
  } cases[] = {{0, 5, false}, {0, 6, true}, {1, 6, false}, {1, 7, true}, {2, 7, false}, {2, 8, true}};
  for (const auto& c : cases) {
    // Starts from the room's own shipped file on each pass, so the scene number inside fits and no
    // earlier change carries over. The second pass for a room overwrites the file of the first.
    Json doc = Shipped(c.room);
    doc["Player"]["_Arr_BasicSprite"] = Names("L", c.looks);
    Write(doc, c.room);
    const std::string error = ErrorOf(c.room);
    // Success needs the exact marker. For a failure only the start of the sentence is compared,
    // because the class count and the number of looks in the rest differ from case to case.
    if (c.ok)
      EXPECT_EQ(error, "(no error)") << "room " << c.room << " with " << c.looks << " looks";
    else
      EXPECT_NE(error.find("Player._Arr_BasicSprite: this room shows"), std::string::npos) << error;
  }
}

// Goes through a file that is absent, one that is not JSON, one that is JSON of the wrong kind,
// and one with a number that cannot be represented. Each message has to start with the room's
// label.
TEST_F(RoomTuningLoad, MissingOrBrokenFileNamesIt) {
  // Nothing has been written yet, so the room is missing. Searching backwards from position 0 can
  // match at the start only, which makes this a test for a prefix; what follows "cannot open " is
  // left unchecked.
  EXPECT_EQ(ErrorOf(2).rfind("data/rooms/room2.json: cannot open ", 0), 0u) << ErrorOf(2);
  // The text stops after the colon, where a value should follow, so the parser fails at the end of
  // the input. The message must still fit on one line, which is checked below.
  WriteText("{\"GameManager\": ", 2);
  std::string message = ErrorOf(2);
  EXPECT_EQ(message.rfind("data/rooms/room2.json: ", 0), 0u) << message;
  EXPECT_NE(message.find("not valid JSON"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // Valid JSON this time, so parsing succeeds and it is the check of the outermost value that has
  // to refuse the list.
  WriteText("[]", 2);
  EXPECT_EQ(ErrorOf(2), "data/rooms/room2.json: expected an object of fields, not []");
  // A number beyond a double stops the parse itself; it still names the file and the field.
  std::ifstream in(kShipped / "rooms" / "room2.json");
  // The extra parentheses around the first argument are needed. Without them the statement would
  // declare a function named text instead of a string filled from the stream.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The spelling must match the shipped file exactly, including the single space after the colon.
  // The assertion that follows turns a reformatted file into a clear failure, where replace would
  // otherwise throw on a position that was not found.
  const std::string field = "\"_Int_MaxGauge\": 1000";
  ASSERT_NE(text.find(field), std::string::npos);
  // Done on the text because a Json value could not carry the number: a double ends near 1.8e308,
  // and the library writes an infinite value out as null. With 1e400 in the text the failure
  // arises while parsing, before any field is read by name.
  text.replace(text.find(field), field.size(), "\"_Int_MaxGauge\": 1e400");
  WriteText(text, 2);
  message = ErrorOf(2);
  EXPECT_EQ(message.rfind("data/rooms/room2.json: ", 0), 0u) << message;
  // The loader's range check never sees this number, so the section and field name have to be
  // recovered during parsing. Only their presence is tested, not the wording around them.
  EXPECT_NE(message.find("FeverGauge._Int_MaxGauge"), std::string::npos) << message;
}

}  // namespace
