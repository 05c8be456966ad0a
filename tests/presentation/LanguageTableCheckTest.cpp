/*
 * Runs hand-written XML tables through LanguageTableCheck::Check and compares the result with the
 * exact refusal message, or with the list of languages when the table is whole. FaultOf turns a
 * refusal into a string, so broken and good tables are compared in the same way. The last two
 * tests load the records and three rooms from the source tree, change them in memory, and compare
 * the lists RequiredKeys gives before and after.
 */
#include "presentation/LanguageTableCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"

namespace {

const std::string kLabel = "data/lang/language.xml";
// The broken-table cases use this short list instead of RequiredKeys, so their messages do not
// depend on the shipped data.
const std::vector<std::string> kKeys = {"", "TITLE", "ITEM_0"};

// What Check says about `xml`, or "" when it lets the table through.
std::string FaultOf(const std::string& xml) {
  // Only std::runtime_error becomes text. An exception of another type leaves this function and
  // fails the test, so the type of a refusal is checked along with its wording.
  try {
    LanguageTableCheck::Check(xml, kLabel, kKeys);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

constexpr const char* kGood = R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <lang id="English">
    <object name="">Gift</object>
    <object name="TITLE">Hello</object>
    <object name="ITEM_0">Hat</object>
  </lang>
  <lang id="Korean">
    <object name="">선물</object>
    <object name="TITLE">안녕</object>
    <object name="ITEM_0">모자</object>
  </lang>
</texts>
)";

TEST(LanguageTableCheck, AWholeTableGoesThroughWithWhereEachLanguageStarts) {
  const std::vector<XmlLanguage> languages = LanguageTableCheck::Check(kGood, kLabel, kKeys);
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].id, "English");
  EXPECT_EQ(languages[0].line, 3);
  EXPECT_EQ(languages[1].id, "Korean");
  EXPECT_EQ(languages[1].line, 8);
}

// Each broken table stops the start with one line that names the file and what is wrong, and
// the line of the fault where the file has one.
TEST(LanguageTableCheck, EveryBrokenTableIsRefusedWithOneLineSayingWhere) {
  struct Case {
    const char* fault;
    std::string xml;
    std::string expected;  // the whole message
  };
  const std::string head = "<texts>\n  <lang id=\"English\">\n";
  const std::string english = head + "    <object name=\"\">Gift</object>\n    <object name=\"TITLE\">Hello</object>\n"
                                     "    <object name=\"ITEM_0\">Hat</object>\n  </lang>\n";
  std::string deep;
  for (int i = 0; i < 50000; ++i) deep += "<b>";
  const Case cases[] = {
      {"empty", "", kLabel + ": the file is empty"},
      {"only blanks", "\n  \r\n\t\n", kLabel + ": the file is empty"},
      {"a tag left open",
       head + "    <object name=\"TITLE\">Hello</objet>\n  </lang>\n</texts>\n",
       kLabel + ": line 3: Start-end tags mismatch (the XML does not read)"},
      {"cut off", english + "  <lang id=\"Korean\">\n    <object name=\"TITLE\">안",
       kLabel + ": line 8: Start-end tags mismatch (the XML does not read)"},
      {"not XML at all", "TITLE=Hello\n", kLabel + ": line 1: No document element found (the XML does not read)"},
      {"nested 50,000 deep", english + "  <lang id=\"Korean\">\n" + deep,
       kLabel + ": line 8: elements nested deeper than 64 levels (the XML does not read)"},
      {"no language", "<texts>\n  <object name=\"TITLE\">Hello</object>\n</texts>\n",
       kLabel + ": no <lang> element: the table holds no language"},
      {"a language without an id", english + "  <lang>\n    <object name=\"TITLE\">Hi</object>\n  </lang>\n</texts>\n",
       kLabel + ": line 7: a <lang> element without an id"},
      {"a language twice", english + "  <lang id=\"English\">\n  </lang>\n</texts>\n",
       kLabel + ": line 7: language \"English\" is listed twice (first on line 2)"},
      {"a key missing", english + "  <lang id=\"Korean\">\n    <object name=\"\">선물</object>\n"
                                  "    <object name=\"TITLE\">안녕</object>\n  </lang>\n</texts>\n",
       kLabel + ": line 7: language \"Korean\" has no text for \"ITEM_0\""},
      {"the empty key missing", head + "    <object name=\"TITLE\">Hello</object>\n    <object name=\"ITEM_0\">Hat</object>\n"
                                       "  </lang>\n</texts>\n",
       kLabel + ": line 2: language \"English\" has no text for \"\""},
      {"an empty text", head + "    <object name=\"\">Gift</object>\n    <object name=\"TITLE\"></object>\n"
                               "    <object name=\"ITEM_0\">Hat</object>\n  </lang>\n</texts>\n",
       kLabel + ": line 2: language \"English\" has no text for \"TITLE\""},
      // The first of a key held twice is the one the game shows.
      {"a key whose shown text is empty",
       head + "    <object name=\"\">Gift</object>\n    <object name=\"TITLE\"/>\n    <object name=\"TITLE\">Hello</object>\n"
              "    <object name=\"ITEM_0\">Hat</object>\n  </lang>\n</texts>\n",
       kLabel + ": line 2: language \"English\" has no text for \"TITLE\""},
  };
  for (const Case& c : cases) {
    const std::string fault = FaultOf(c.xml);
    EXPECT_EQ(fault, c.expected) << c.fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos) << c.fault;
  }
  // With the same label and keys a whole table gives no fault, so the refusals above come from the
  // broken XML.
  EXPECT_EQ(FaultOf(kGood), "");
}

TEST(LanguageTableCheck, AMissingFileIsNamedWithWhereItWasLookedFor) {
  // The process id keeps test runs on one machine apart, and nothing here creates the directory,
  // so the open has to fail.
  const std::filesystem::path nowhere =
      std::filesystem::temp_directory_path() / ("sg-no-lang-" + std::to_string(::getpid())) / "language.xml";
  try {
    LanguageTableCheck::ReadFile(nowhere, kLabel);
    // Reached only when ReadFile returns normally; the handler below is for the error ReadFile
    // itself throws.
    FAIL() << "a missing table was read";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), kLabel + ": cannot open " + nowhere.string());
  }
}

// The keys follow the data the game runs with: a record added to a file asks for its name.
TEST(LanguageTableCheck, RequiredKeysGrowWithTheRecords) {
  const std::filesystem::path data = std::filesystem::path(SG_SOURCE_DIR) / "data";
  GameRecords records = GameRecords::Load(data);
  std::vector<RoomTuning> rooms;
  for (int room = 0; room < 3; ++room) rooms.push_back(RoomTuning::Load(data, room));
  // Compares whole keys, so ITEM_10 in the list does not count as ITEM_1.
  auto has = [](const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  // Taken before the list grows, so it is also the index of the record added below. With 10
  // records, ITEM_9 is required and ITEM_10 is not until the eleventh is added. The list must not
  // be empty, because items - 1 would wrap and back() would have no element.
  const size_t items = records._Arr_ItemInfo.size();
  const std::vector<std::string> before = LanguageTableCheck::RequiredKeys(records, rooms);
  EXPECT_TRUE(has(before, "ITEM_" + std::to_string(items - 1)));
  EXPECT_FALSE(has(before, "ITEM_" + std::to_string(items)));
  records._Arr_ItemInfo.push_back(records._Arr_ItemInfo.back());
  EXPECT_TRUE(has(LanguageTableCheck::RequiredKeys(records, rooms), "ITEM_" + std::to_string(items)));
}

// A room that says more remarks asks for their texts: 13 general lines need COMMENT_P_12, and
// four lines for class tier 5 need COMMENT_5_3.
TEST(LanguageTableCheck, RequiredKeysGrowWithTheRemarksARoomSays) {
  const std::filesystem::path data = std::filesystem::path(SG_SOURCE_DIR) / "data";
  const GameRecords records = GameRecords::Load(data);
  std::vector<RoomTuning> rooms;
  for (int room = 0; room < 3; ++room) rooms.push_back(RoomTuning::Load(data, room));
  auto has = [](const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  const std::vector<std::string> before = LanguageTableCheck::RequiredKeys(records, rooms);
  EXPECT_TRUE(has(before, "COMMENT_P_11"));
  EXPECT_FALSE(has(before, "COMMENT_P_12"));
  EXPECT_FALSE(has(before, "COMMENT_5_3"));
  // The two counts are raised in different rooms, neither of them the first, so the keys appear
  // only if RequiredKeys looks at every room and goes by the largest count. Numbering starts at 0,
  // so 13 lines end at COMMENT_P_12.
  rooms[2].comment._Int_MaxNumOfPublicComment = 13;
  rooms[1].comment._Arr_MaxNumOfComment[5] = 4;
  const std::vector<std::string> after = LanguageTableCheck::RequiredKeys(records, rooms);
  EXPECT_TRUE(has(after, "COMMENT_P_12"));
  EXPECT_TRUE(has(after, "COMMENT_5_3"));
  // Tier 4 was not raised, so a fourth line for tier 5 must not ask for one there as well.
  EXPECT_FALSE(has(after, "COMMENT_4_3"));
}

}  // namespace
