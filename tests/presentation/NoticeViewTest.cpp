/*
 * Tests the plain notice and the reward notice in the room that DialogTestRoom builds. A test that
 * needs Korean stores the language first, then calls Launch, opens a notice by index or by reward,
 * and reads its labels, icon and visibility by scene path. An index picks the texts from the
 * fixture's table: notice 1 shows NOTI_T1 as title and NOTI_D1 as description. Rewards build their
 * wording from the amount instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PrefKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/DialogTestRoom.h"

namespace {

class NoticeViewTest : public DialogTestRoom {
protected:
  // Needs Launch first. The lookup has to find inactive objects too, since the notice is hidden
  // until it is shown.
  NoticeView& Notice() { return *At("NoticeView").GetComponent<NoticeView>(); }
  NoticeView_Reward& Reward() { return *At("NoticeView_Reward").GetComponent<NoticeView_Reward>(); }
  Text& Label(const std::string& path) { return *At(path).GetComponent<Text>(); }
};

TEST_F(NoticeViewTest, ShowsTheNoticeOfItsIndexUntilOKIsTapped) {
  Launch();
  EXPECT_FALSE(Shown("NoticeView"));
  Notice().ShowNoticeViewWithIndex(1);
  EXPECT_TRUE(Shown("NoticeView"));
  EXPECT_EQ(TextAt("NoticeView/_Text_Title"), "Not Enough Gems");
  EXPECT_EQ(TextAt("NoticeView/_Text_Description"), "Come back with more gems.");
  // 200 frames are 12.5 simulated seconds, enough to catch a notice that closes by itself.
  RunFrames(200);
  EXPECT_TRUE(Shown("NoticeView")) << "a notice waits for the player";
  Tap("NoticeView/OKButton");
  EXPECT_FALSE(Shown("NoticeView"));
}

TEST_F(NoticeViewTest, ANoticeTheLanguageLacksShowsEmptyLabels) {
  // Stored before Launch because the language is picked while the room starts.
  prefs_->SetInt(std::string(PrefKeys::Lang), 1);
  Launch();
  // Fills the labels with real text first, so the empty strings below prove that the old text was
  // replaced.
  Notice().ShowNoticeViewWithIndex(1);
  EXPECT_EQ(TextAt("NoticeView/_Text_Title"), "보석 부족");
  Notice().ShowNoticeViewWithIndex(0);  // Korean has no notice 0 in this table
  EXPECT_EQ(TextAt("NoticeView/_Text_Title"), "");
  EXPECT_EQ(TextAt("NoticeView/_Text_Description"), "");
}

TEST_F(NoticeViewTest, KoreanSwitchesBothLabelsToTheKoreanFontOnceAndGrowsThemByFour) {
  prefs_->SetInt(std::string(PrefKeys::Lang), 1);
  Launch();
  Text& title = Label("NoticeView/_Text_Title");
  Text& desc = Label("NoticeView/_Text_Description");
  // Read after Launch but before the first show, because it is showing the notice that changes
  // font and size.
  const int titleSize = title.FontSize();
  const int descSize = desc.FontSize();
  Notice().ShowNoticeViewWithIndex(1);
  Notice().CloseNoticeView();
  // The second showing is the point of the test: growing again would give before + 8.
  Notice().ShowNoticeViewWithIndex(1);
  for (auto [label, before] : {std::pair{&title, titleSize}, std::pair{&desc, descSize}}) {
    EXPECT_EQ(label->Font(), "NanumGothicBold");
    EXPECT_EQ(label->FontSize(), before + 4);
  }
}

TEST_F(NoticeViewTest, EnglishKeepsTheLatinFontAndSize) {
  Launch();
  Text& title = Label("NoticeView/_Text_Title");
  // Copies, so that the values from before the notice can be compared with the label afterwards.
  const std::string font = title.Font();
  const int size = title.FontSize();
  Notice().ShowNoticeViewWithIndex(1);
  EXPECT_EQ(title.Font(), font);
  EXPECT_EQ(title.FontSize(), size);
}

// One row of the reward table. `amount` serves both kinds and is cut to an int for gems, so gem
// rows need whole numbers.
struct RewardCase {
  const char* name;
  bool gem;
  double amount;
  const char* description;
  const char* icon;
};

class RewardNotice : public NoticeViewTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardNotice, NamesTheAmountInFixedEnglishWithItsIcon) {
  const RewardCase c = GetParam();
  prefs_->SetInt(std::string(PrefKeys::Lang), 1);  // the reward wording is never looked up
  Launch();
  if (c.gem)
    Reward().ShowReward_Gem(static_cast<int>(c.amount));
  else
    Reward().ShowResard_Coin(c.amount);
  EXPECT_TRUE(Shown("NoticeView_Reward"));
  EXPECT_EQ(TextAt("NoticeView_Reward/_Text_Title"), "GET REWARD!!");
  EXPECT_EQ(TextAt("NoticeView_Reward/_Text_Description"), c.description);
  EXPECT_TRUE(Shown("NoticeView_Reward/_Image_Icon"));
  EXPECT_EQ(At("NoticeView_Reward/_Image_Icon").GetComponent<Image>()->Sprite(), c.icon);
  // -1 marks a reward, which has no notice number.
  EXPECT_EQ(Reward().GetIndex(), -1);
  // Only the amount of the kind being shown is kept; the other one reads 0.
  EXPECT_EQ(Reward().GetGem(), c.gem ? static_cast<int>(c.amount) : 0);
  EXPECT_EQ(Reward().GetCoin(), c.gem ? 0.0 : c.amount);
  Tap("NoticeView_Reward/OKButton");
  EXPECT_FALSE(Shown("NoticeView_Reward"));
}

// GoogleTest finds this by argument type, so it has to stay in the namespace of RewardCase.
// Failures then print the case's name instead of its raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Amounts, RewardNotice,
                         ::testing::Values(RewardCase{"fifty_gems", true, 50, "50GEM GET !!", "UI/Icon_Gem"},
                                           RewardCase{"one_gem", true, 1, "1GEM GET !!", "UI/Icon_Gem"},
                                           RewardCase{"coins_short_form", false, 1500, "1.5tGET !!", "UI/Icon_Coin"},
                                           RewardCase{"few_coins", false, 12, "12GET !!", "UI/Icon_Coin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeViewTest, ACoinRewardAfterAGemRewardForgetsTheGems) {
  Launch();
  Reward().ShowReward_Gem(50);
  // Shown over the open gem reward without closing it, so the amounts and the icon must be
  // replaced by this call alone.
  Reward().ShowResard_Coin(12);
  EXPECT_EQ(Reward().GetGem(), 0);
  EXPECT_EQ(At("NoticeView_Reward/_Image_Icon").GetComponent<Image>()->Sprite(), "UI/Icon_Coin");
}

TEST_F(NoticeViewTest, ARewardNoticeShowsNoticeOneWithTheGemAndNoOtherIndex) {
  Launch();
  Reward().ShowResard_Coin(12);
  // Closes the reward first; otherwise the hidden check below would say nothing about index 3.
  Tap("NoticeView_Reward/OKButton");
  Reward().ShowNoticeViewWithIndex(3);
  EXPECT_FALSE(Shown("NoticeView_Reward"));
  // The index is recorded even though the view stays closed.
  EXPECT_EQ(Reward().GetIndex(), 3);
  Reward().ShowNoticeViewWithIndex(1);
  EXPECT_TRUE(Shown("NoticeView_Reward"));
  EXPECT_EQ(Reward().GetIndex(), 1);
  EXPECT_EQ(TextAt("NoticeView_Reward/_Text_Title"), "Not Enough Gems");
  EXPECT_EQ(TextAt("NoticeView_Reward/_Text_Description"), "Come back with more gems.");
  // The coin reward left the coin icon behind, so this also proves that notice 1 sets the icon
  // anew.
  EXPECT_EQ(At("NoticeView_Reward/_Image_Icon").GetComponent<Image>()->Sprite(), "UI/Icon_Gem");
}

}  // namespace
