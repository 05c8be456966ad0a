#include <gtest/gtest.h>

#include <string>

#include "events/PopUpView_LuckyCat.h"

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

}  // namespace
