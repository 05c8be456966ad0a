/*
 * Drives the yes/no dialog in a launched test room by filling it, showing it and tapping its
 * buttons, then checks the wallet, the stored preferences, the recorded notification calls and the
 * shell's quit request. The index given to InitWithIndex selects what Yes does: 1 resets the money
 * and 2 quits, while InitForParttime sets index 3 together with a job and its gem cost.
 * Preferences a test depends on are written before the launch, and the dialog is filled before it
 * is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "persistence/Clock.h"
#include "platform/store/PreferenceStore.h"
#include "presentation/NoticeView_YorN.h"
#include "presentation/DialogTestRoom.h"

namespace {

using Calls = std::vector<std::string>;

class NoticeView_YorNTest : public DialogTestRoom {
protected:
  // Looked up anew on each call and dereferenced without a null check, so call it only after
  // Launch.
  NoticeView_YorN& YesNo() { return *GetRoom().Instance<NoticeView_YorN>(); }
  // Launches with `gems` in the wallet and forgets the start-up's own notification calls.
  void LaunchWith(int gems) {
    prefs_->SetInt(std::string(PrefKeys::Gem), gems);
    // Not a first run, so the start-up leaves the wallet as stored.
    prefs_->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, 0), 1);
    Launch();
    // The tests compare the whole list of calls, so anything recorded during the launch would make
    // them fail.
    notifications_.calls.clear();
  }
  void Confirm(int index) {
    YesNo().InitWithIndex(index);
    YesNo().Show();
    Tap("NoticeView_YorN/BtnYES");
  }
  // The fallback text tells a key that was never written from one that holds an empty value.
  std::string Stored(std::string_view key) { return prefs_->GetString(std::string(key), "<absent>"); }
};

TEST_F(NoticeView_YorNTest, TheIndexIsUnsetUntilFilledAndKeepsItsLastValue) {
  Launch();
  EXPECT_EQ(YesNo().GetIndex(), -1);
  EXPECT_FALSE(Shown("NoticeView_YorN"));
  YesNo().InitWithIndex(2);
  EXPECT_EQ(YesNo().GetIndex(), 2);
  EXPECT_EQ(TextAt("NoticeView_YorN/_Text_Title"), "Quit?");
  EXPECT_EQ(TextAt("NoticeView_YorN/_Text_Desc"), "Leaving already?");
  EXPECT_FALSE(Shown("NoticeView_YorN")) << "filling does not show";
  YesNo().Show();
  Tap("NoticeView_YorN/BtnNO");
  EXPECT_FALSE(Shown("NoticeView_YorN"));
  EXPECT_EQ(YesNo().GetIndex(), 2);
  // This call sets the index itself, replacing the 2 left by InitWithIndex. Its arguments are the
  // job, 4, and the cost, 30 gems.
  YesNo().InitForParttime(4, 30);
  EXPECT_EQ(YesNo().GetIndex(), 3);
  EXPECT_EQ(YesNo().GetParttimeIndex(), 4);
  EXPECT_EQ(YesNo().GetGemCost(), 30);
  EXPECT_EQ(TextAt("NoticeView_YorN/_Text_Title"), "Finish now?");
}

TEST_F(NoticeView_YorNTest, KoreanGrowsTheLabelsByThree) {
  prefs_->SetInt(std::string(PrefKeys::Lang), 1);
  Launch();
  Text& title = *At("NoticeView_YorN/_Text_Title").GetComponent<Text>();
  const int size = title.FontSize();
  YesNo().InitWithIndex(2);
  // The second fill is deliberate: growth applied on each fill would give size + 6, while the
  // labels must stay at size + 3.
  YesNo().InitWithIndex(2);
  EXPECT_EQ(title.GetText(), "종료?");
  EXPECT_EQ(title.Font(), "NanumGothicBold");
  EXPECT_EQ(title.FontSize(), size + 3);
}

struct ParttimeCase {
  const char* name;
  int gems;
  int cost;
  int gemsAfter;
  const char* startAfter;  // the job's stored start time
};

class FinishParttime : public NoticeView_YorNTest, public ::testing::WithParamInterface<ParttimeCase> {};

TEST_P(FinishParttime, PaysAndCompletesOnlyWhenTheGemsAreThere) {
  const ParttimeCase c = GetParam();
  // Gives job 2 a start time to lose. Completing the job sets it to "0"; a refused payment leaves
  // this value in place.
  prefs_->SetString(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, 2), "252460000");
  LaunchWith(c.gems);
  YesNo().InitForParttime(2, c.cost);
  YesNo().Show();
  Tap("NoticeView_YorN/BtnYES");
  EXPECT_FALSE(Shown("NoticeView_YorN")) << "the dialog closes either way";
  // The running game and the store must agree on the balance. At a cost of 30, a wallet of 29
  // stays at 29, 30 drops to 0 and 100 drops to 70.
  EXPECT_EQ(gm_->GetCrystal(), c.gemsAfter);
  EXPECT_EQ(prefs_->GetInt(std::string(PrefKeys::Gem), -1), c.gemsAfter);
  EXPECT_EQ(Stored(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, 2)), c.startAfter);
}

INSTANTIATE_TEST_SUITE_P(Wallets, FinishParttime,
                         ::testing::Values(ParttimeCase{"too_few", 29, 30, 29, "252460000"},
                                           ParttimeCase{"none", 0, 30, 0, "252460000"},
                                           ParttimeCase{"exactly_enough", 30, 30, 0, "0"},
                                           ParttimeCase{"plenty", 100, 30, 70, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReminderCase {
  const char* name;
  std::vector<int> friendLevels;  // friends 0, 1, ... in order
  int noti;                       // the stored switch; -1 leaves it absent (on)
  Calls calls;
};

class QuitReminder : public NoticeView_YorNTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(QuitReminder, FollowsTheFirstFourFriendsAndTheSwitch) {
  const ReminderCase c = GetParam();
  for (size_t i = 0; i < c.friendLevels.size(); ++i)
    prefs_->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, static_cast<int>(i)), c.friendLevels[i]);
  // A negative value writes nothing, which tests the default of a switch that was never stored.
  if (c.noti >= 0) prefs_->SetInt(std::string(PrefKeys::Noti), c.noti);
  LaunchWith(0);
  Confirm(2);
  EXPECT_EQ(notifications_.calls, c.calls);
}

// The pending reminder is cancelled before the new one is scheduled under the same id. The delay
// of 28800 seconds is eight hours.
const Calls kScheduled = {"cancel 7", "schedule 7 after 28800 \"Your friends miss you!\""};

// The friends decide first: without one among friends 0 to 3 there is no call at all, not even a
// cancel, whatever the switch says. With such a friend the cancel comes in every case, and the
// switch decides only whether a schedule follows.
INSTANTIATE_TEST_SUITE_P(
    Owners, QuitReminder,
    ::testing::Values(ReminderCase{"no_friends", {}, -1, {}},
                      // Friend 4 is the second class of type 0: it earns nothing offline.
                      ReminderCase{"only_later_friends", {0, 0, 0, 0, 5, 3}, -1, {}},
                      ReminderCase{"no_friends_switch_off", {}, 0, {}},
                      ReminderCase{"friend_zero", {1}, -1, kScheduled},
                      ReminderCase{"friend_three", {0, 0, 0, 2}, 1, kScheduled},
                      ReminderCase{"switch_off_cancels", {1}, 0, {"cancel 7"}},
                      // Only exactly 1 counts as on.
                      ReminderCase{"switch_two_is_off", {1}, 2, {"cancel 7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeView_YorNTest, TheReminderWaitsTheClocksOfflineLimitInTheCurrentLanguage) {
  prefs_->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, 1), 1);
  prefs_->SetInt(std::string(PrefKeys::Lang), 1);
  LaunchWith(0);
  // Changed after the launch and before the tap, so the delay has to be read from the clock when
  // the reminder is made. A fixed 28800 would fail here.
  clockObj_->_Double_OffLineTime_MAX = 3600;
  Confirm(2);
  EXPECT_EQ(notifications_.calls, (Calls{"cancel 7", "schedule 7 after 3600 \"친구들이 기다려요!\""}));
}

TEST_F(NoticeView_YorNTest, QuittingStoresTheLastSeenTimeAtOnceAndClosesHalfASecondLater) {
  LaunchWith(0);
  Confirm(2);
  EXPECT_FALSE(Shown("NoticeView_YorN"));
  const std::string stored = Stored(PrefKeys::LastSeenTime);
  EXPECT_EQ(stored, NumberText::Format(clockObj_->GetTotalSecond()));
  // The time reached the disk: another reader of the store file sees it now.
  EXPECT_EQ(PreferenceStore::Open(dir_ / "prefs.db")->GetString(std::string(PrefKeys::LastSeenTime), "<absent>"),
            stored);
  // Frames of 1/16 s: the eighth after the tap is the first half a second later.
  RunFrames(7);
  // Seven frames make 0.4375 s, just short of the half second; the eighth reaches it. In the same
  // way, 15 frames after ClearQuit are 0.9375 s and the sixteenth completes the second.
  EXPECT_FALSE(shell_.QuitRequested());
  RunFrames(1);
  EXPECT_TRUE(shell_.QuitRequested());
  // A shell that did not close asks again every second.
  shell_.ClearQuit();
  RunFrames(15);
  EXPECT_FALSE(shell_.QuitRequested());
  RunFrames(1);
  EXPECT_TRUE(shell_.QuitRequested());
}

TEST_F(NoticeView_YorNTest, NoOnTheQuitQuestionStoresNothingAndKeepsPlaying) {
  // With this friend a Yes would schedule a reminder, so the empty call list at the end shows that
  // No skipped it.
  prefs_->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, 0), 1);
  LaunchWith(0);
  YesNo().InitWithIndex(2);
  YesNo().Show();
  Tap("NoticeView_YorN/BtnNO");
  RunFrames(40);
  EXPECT_FALSE(shell_.QuitRequested());
  EXPECT_EQ(Stored(PrefKeys::LastSeenTime), "<absent>");
  EXPECT_TRUE(notifications_.calls.empty());
}

TEST_F(NoticeView_YorNTest, ResetYesWipesAndNoKeeps) {
  prefs_->SetString(std::string(PrefKeys::Money), "5000");
  LaunchWith(40);
  YesNo().InitWithIndex(1);
  YesNo().Show();
  Tap("NoticeView_YorN/BtnNO");
  EXPECT_EQ(gm_->GetMoney(), 5000.0);
  // The same question is now answered with Yes. Money falls from 5000 to 0, but the 40 gems
  // survive the reset.
  Confirm(1);
  EXPECT_FALSE(Shown("NoticeView_YorN"));
  EXPECT_EQ(gm_->GetMoney(), 0.0);
  EXPECT_EQ(gm_->GetCrystal(), 40);
}

// Index 0 asks for a gem-shop entry; with none chosen, as with an unknown index, Yes pays nothing.
TEST_F(NoticeView_YorNTest, WithNoShopEntryChosenOrAnUnknownIndexYesOnlyCloses) {
  prefs_->SetString(std::string(PrefKeys::Money), "5000");
  LaunchWith(40);
  for (int index : {0, -1, 7}) {
    Confirm(index);
    EXPECT_FALSE(Shown("NoticeView_YorN")) << index;
    YesNo().Show();
    Tap("NoticeView_YorN/BtnNO");
  }
  // 40 frames are 2.5 s, well past the half second a quit takes, so an index wrongly treated as
  // the quit question would show up here.
  RunFrames(40);
  EXPECT_EQ(gm_->GetMoney(), 5000.0);
  EXPECT_EQ(gm_->GetCrystal(), 40);
  EXPECT_FALSE(shell_.QuitRequested());
}

}  // namespace
