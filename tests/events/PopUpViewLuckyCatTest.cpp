#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "events/PopUpView_LuckyCat.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {

// The description types itself out letter by letter; a letter of Korean is three bytes, and a
// half-typed one would show as a broken character.
TEST(PopUpViewLuckyCatLetters, CountsAndCutsWholeCharacters) {
  const std::string korean = "10Gem 획득!";  // 1, 0, G, e, m, space, two syllables, !
  const struct {
    const std::string text;
    size_t count;
    const char* shown;
  } cases[] = {
      {"Coin", 0, ""},      {"Coin", 1, "C"},        {"Coin", 4, "Coin"},       {"Coin", 9, "Coin"},
      {korean, 6, "10Gem "}, {korean, 7, "10Gem 획"}, {korean, 8, "10Gem 획득"}, {korean, 9, "10Gem 획득!"},
      {"", 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PopUpView_LuckyCat::Letters(c.text, c.count), c.shown) << c.text << " " << c.count;
  EXPECT_EQ(PopUpView_LuckyCat::LetterCount(korean), 9u);
  EXPECT_EQ(PopUpView_LuckyCat::LetterCount("Coin"), 4u);
  EXPECT_EQ(PopUpView_LuckyCat::LetterCount(""), 0u);
}

// The money event pays its Reward_Money times the ticket's money per second: with a record of
// 2, twice the first ticket's 28.95 plain and four times with a video.
TEST(PopUpViewLuckyCatMoney, PaysItsMultipleOfTheTicketIncome) {
  namespace fs = std::filesystem;
  TempDir dir{"cat-money"};
  fs::copy(fs::path(SG_SOURCE_DIR) / "data", dir.Path() / "assets", fs::copy_options::recursive);
  const fs::path records = dir.Path() / "assets" / "records" / "luckycat.json";
  std::stringstream text;
  text << std::ifstream(records).rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str());
  doc[0]["Reward_Money"] = 2;
  std::ofstream(records) << doc.dump(2);

  LaunchOptions o = HeadlessOptions(dir.Path() / "save");
  o.assets = dir.Path() / "assets";
  o.seed = 1;
  const ScriptResult r = RunScript(o,
                                   "clock-set 2026-12-23T10:00:00Z\n"
                                   "set-pref LuckyCatTime S 283255200\n"
                                   "set-pref KEY_20 I 1\n"  // the tutorial was seen on an earlier start
                                   "launch\n"
                                   "expect-state ticket_mps 28.95\n"
                                   "cat-event 0\n"
                                   "wait 2\n"
                                   "expect PopUpView_LuckyCat/Card/_Text_Description 57.9Coin for you! The lucky cat left "
                                   "you a fat purse.\\nWatch an ad to double it!\n"
                                   "tap PopUpView_LuckyCat/Card/NoButton\n"
                                   "expect-state money 57.9\n"
                                   "ad-result finished\n"
                                   "cat-event 0\n"
                                   "tap PopUpView_LuckyCat/Card/YesButton\n"
                                   "wait 1.2\n"
                                   "expect-state money 173.7\n"
                                   "expect-state buff_auto 0\n"
                                   "expect-state buff_cat 0\n"
                                   "expect-state buff_double 0\n");
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
