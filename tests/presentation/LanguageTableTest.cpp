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
#include "platform/io/XmlLanguageTable.h"
#include "presentation/LanguageTableCheck.h"

// The shipped language table, read with the game's own reader and held against the records and
// against every key the game looks up.
namespace {
namespace fs = std::filesystem;

fs::path DataRoot() { return fs::path(SG_SOURCE_DIR) / "data"; }

constexpr int kRoomCount = 3;
const size_t kCheckedLanguages[] = {0, 1};  // English and Korean must be complete

// Families whose texts are dialog bodies and may break into lines; every other text is a title,
// a name, a button or a speech line and stays on one line.
const char* const kMultiLineFamilies[] = {"TUTO_", "NOTI_D", "NOTI_YN_D", "CAT_D", "RABBIT_D", "BUYSPOON", "NOTICE", "CREDIT_D"};

// Texts the game writes straight after an amount (and, for the lucky cat, after "Coin" or "Gem").
const std::set<std::string> kAfterAnAmount = {"OFFLINE_D", "CAT_D0", "CAT_D1", "RABBIT_D0", "RABBIT_D1"};

void AddNumbered(std::vector<std::string>& keys, const std::string& prefix, size_t count) {
  for (size_t i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
}

class LanguageTable : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path path = DataRoot() / "lang" / "language.xml";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    xml_ = text.str();
    parsed_ = XmlLanguageTable::Parse(xml_, languages_, error_);
    records_ = GameRecords::Load(DataRoot());
    for (int room = 0; room < kRoomCount; ++room) rooms_.push_back(RoomTuning::Load(DataRoot(), room));
  }

  // How many entries the rooms may ask for: the largest count a room sets, and never fewer than
  // the table was written for. The comments are not tuned by the rooms yet, so their written
  // count holds until their section arrives with its tuning struct and is read here.
  size_t Tuned(const std::string& section, const std::string& field, int written) const {
    int most = written;
    for (const RoomTuning& r : rooms_) {
      if (section == "TaskControl" && field == "_Int_MaxTaskNum") most = std::max(most, r.taskControl._Int_MaxTaskNum);
      if (section == "TutorialView" && field == "_Int_MaxIndex") most = std::max(most, r.tutorialView._Int_MaxIndex);
    }
    return static_cast<size_t>(most);
  }
  size_t TunedClassLines(int /*tier*/, int written) const { return static_cast<size_t>(written); }

  // Every key the game looks up, for every record that exists.
  std::vector<std::string> LookedUpKeys() const {
    std::vector<std::string> keys = {"", "NOTICE", "Intro", "M", "OFFLINE_T", "OFFLINE_D", "AD_NO", "AD_YES",
                                     "BUYSPOON", "LNOTI_0", "STATS_INT", "STATS_LUK", "STATS_MOOD", "STATS_POP",
                                     "STATS_WILL"};
    AddNumbered(keys, "TAB_", 5);
    AddNumbered(keys, "NOTI_T", 8);
    AddNumbered(keys, "NOTI_D", 8);
    AddNumbered(keys, "NOTI_YN_T", 4);
    AddNumbered(keys, "NOTI_YN_D", 4);
    AddNumbered(keys, "TASK_", Tuned("TaskControl", "_Int_MaxTaskNum", 4));
    for (const char* kind : {"TASK_100", "TASK_101", "TASK_102", "TASK_103", "TASK_200"}) keys.push_back(kind);
    AddNumbered(keys, "TUTO_", Tuned("TutorialView", "_Int_MaxIndex", 6));
    AddNumbered(keys, "COMMENT_P_", Tuned("Comment_Player", "_Int_MaxNumOfPublicComment", 12));
    for (int tier = 0; tier < GameRecords::kSpoonIndexCount; ++tier)
      AddNumbered(keys, "COMMENT_" + std::to_string(tier) + "_", TunedClassLines(tier, 3));
    AddNumbered(keys, "LOTTERY_", records_._Arr_LotteryInfo.size());
    AddNumbered(keys, "ITEM_", records_._Arr_ItemInfo.size());
    AddNumbered(keys, "JOB_", records_._Arr_PartTimeInfo.size());
    for (const char* family : {"CAT_T", "CAT_D", "RABBIT_T", "RABBIT_D"})
      AddNumbered(keys, family, records_._Arr_LuckyCatEventInfo.size());
    return keys;
  }

  std::map<std::string, std::string> Texts(size_t language) const {
    std::map<std::string, std::string> texts;
    for (const auto& [key, text] : languages_.at(language).texts) texts.emplace(key, text);
    return texts;
  }

  std::string xml_;
  bool parsed_ = false;
  std::string error_;
  std::vector<XmlLanguage> languages_;
  GameRecords records_;
  std::vector<RoomTuning> rooms_;
};

TEST_F(LanguageTable, ReadsCleanlyWithEnglishFirstAndKoreanSecond) {
  EXPECT_TRUE(parsed_) << error_;
  ASSERT_GE(languages_.size(), 2u);
  EXPECT_EQ(languages_[0].id, "English");
  EXPECT_EQ(languages_[1].id, "Korean");
}

TEST_F(LanguageTable, NoLanguageHoldsAKeyTwice) {
  for (const XmlLanguage& lang : languages_) {
    std::set<std::string> seen;
    for (const auto& entry : lang.texts)
      EXPECT_TRUE(seen.insert(entry.first).second) << lang.id << " holds \"" << entry.first << "\" twice";
  }
}

TEST_F(LanguageTable, EveryKeyTheGameLooksUpHasTextInEnglishAndKorean) {
  ASSERT_TRUE(parsed_) << error_;
  ASSERT_GE(languages_.size(), 2u);
  const std::vector<std::string> keys = LookedUpKeys();
  for (size_t l : kCheckedLanguages) {
    const auto texts = Texts(l);
    for (const std::string& key : keys) {
      const auto it = texts.find(key);
      EXPECT_TRUE(it != texts.end() && !it->second.empty()) << languages_[l].id << " has no text for \"" << key << "\"";
    }
  }
}

// The start-up check refuses a table that lacks a key; it must ask for at least every key
// listed here, and let the shipped table through.
TEST_F(LanguageTable, TheStartUpCheckAsksForEveryKeyLookedUpAndPassesTheShippedTable) {
  const std::vector<std::string> required = LanguageTableCheck::RequiredKeys(records_, rooms_);
  for (const std::string& key : LookedUpKeys())
    EXPECT_NE(std::find(required.begin(), required.end(), key), required.end()) << "the check skips \"" << key << "\"";
  try {
    EXPECT_GE(LanguageTableCheck::Check(xml_, "data/lang/language.xml", required).size(), 2u);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

TEST_F(LanguageTable, EnglishNamesAreTheRecordsOwnNames) {
  ASSERT_FALSE(languages_.empty());
  std::vector<std::string> tickets;
  for (const LotteryInfo& t : records_._Arr_LotteryInfo) tickets.push_back(t._Str_Name);
  const struct {
    const char* prefix;
    const std::vector<std::string>& names;
  } families[] = {{"LOTTERY_", tickets}, {"ITEM_", records_._Arr_ItemName}, {"JOB_", records_._Arr_JobName}};
  const auto english = Texts(0);
  for (const auto& family : families)
    for (size_t i = 0; i < family.names.size(); ++i) {
      const std::string key = family.prefix + std::to_string(i);
      const auto it = english.find(key);
      EXPECT_EQ(it == english.end() ? std::string("(missing)") : it->second, family.names[i]) << key;
    }
}

TEST_F(LanguageTable, TitlesNamesAndLinesStayOnOneLine) {
  ASSERT_GE(languages_.size(), 2u);
  for (size_t l : kCheckedLanguages)
    for (const auto& [key, text] : languages_[l].texts) {
      const bool mayWrap = std::any_of(std::begin(kMultiLineFamilies), std::end(kMultiLineFamilies),
                                       [&key](const char* family) { return key.rfind(family, 0) == 0; });
      if (mayWrap) continue;
      EXPECT_EQ(text.find('\n'), std::string::npos) << languages_[l].id << " \"" << key << "\" breaks a line";
    }
}

// Texts are shown exactly as written, so the layout of the file must not leak into them, and a
// text that follows an amount brings the one space that separates it.
TEST_F(LanguageTable, SpacingFitsHowTheTextsAreJoined) {
  ASSERT_GE(languages_.size(), 2u);
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  for (size_t l : kCheckedLanguages)
    for (const auto& [key, text] : languages_[l].texts) {
      if (text.empty()) continue;
      const std::string where = languages_[l].id + " \"" + key + "\"";
      EXPECT_FALSE(blank(text.back())) << where << " ends in white space";
      if (kAfterAnAmount.count(key)) {
        ASSERT_GE(text.size(), 2u) << where;
        EXPECT_TRUE(text[0] == ' ' && !blank(text[1])) << where << " must start with exactly one space";
      } else {
        EXPECT_FALSE(blank(text.front())) << where << " starts with white space";
      }
    }
}

}  // namespace
