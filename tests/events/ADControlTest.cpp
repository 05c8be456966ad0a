/*
 * Drives the ad dispatcher with a scripted network and scripted videos, and looks at what is left
 * behind: the pending index, the number of videos shown, the notice on screen and the stored ad
 * time. A request either starts a video and stays pending until it ends, or is dropped at once and
 * leaves the index at -1. The last test turns to the reminder notification and its switch.
 */
#include <gtest/gtest.h>

#include <regex>

#include "../presentation/DialogTestRoom.h"
#include "core/PrefKeys.h"
#include "events/ADControl.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/services/ScriptedRewardedAds.h"
#include "presentation/LocalNotificationManager.h"
#include "presentation/NoticeView.h"

namespace {

// The dispatcher over the dialog room, asked directly with the reward indices that have no
// pop-up of their own in the room yet.
class ADControlTest : public DialogTestRoom {
protected:
  // The scripted network and ads are handed to the context before Launch and before the dispatcher
  // exists. The frame at the end matters: the install id test reads the stored id without running
  // anything more.
  void SetUp() override {
    DialogTestRoom::SetUp();
    ctx_.SetNetwork(&network_);
    ctx_.SetService<RewardedAds>(&ads_);
    Launch();
    ad_ = &GetRoom().CreateObject("ADControl").AddComponent<ADControl>();
    ad_->_GameManager = gm_;
    ad_->_NoticeView = GetRoom().Instance<NoticeView>();
    RunFrames(1);
  }
  // Plays the video out.
  void Finish() { RunFrames(static_cast<int>(ScriptedRewardedAds::kVideoSeconds / kFrame) + 2); }

  ScriptedNetwork network_;
  ScriptedRewardedAds ads_;
  ADControl* ad_ = nullptr;
};

// The pattern admits only lower-case hex digits in groups of 8-4-4-4-12. A second dispatcher on
// the same store must keep the id it finds there.
TEST_F(ADControlTest, TheInstallIdIsLowerCaseAndMadeOnce) {
  const std::string id = prefs_->GetString(PrefKeys::Uuid);
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
  GameObject& again = GetRoom().CreateObject("ADControl2");
  again.AddComponent<ADControl>();
  RunFrames(1);
  EXPECT_EQ(prefs_->GetString(PrefKeys::Uuid), id);
}

// The refused request is not kept for later: the video count stays 0 until ShowAd is called again,
// and that call goes through although nothing here has closed the notice.
TEST_F(ADControlTest, NoNetworkShowsNotice0AndALaterRequestProceeds) {
  network_.SetReachable(false);
  ad_->ShowAd(1);
  EXPECT_EQ(ad_->PendingIndex(), -1);
  EXPECT_TRUE(Shown("NoticeView"));
  EXPECT_EQ(TextAt("NoticeView/Card/Ribbon/_Text_Title"), "No Connection");
  EXPECT_EQ(ads_.Shown(), 0);
  network_.SetReachable(true);
  ad_->ShowAd(1);
  EXPECT_EQ(ad_->PendingIndex(), 1);
  EXPECT_EQ(ads_.Shown(), 1);
}

TEST_F(ADControlTest, AFinishedFreeCoinVideoWritesTheAdTime) {
  prefs_->SetString(PrefKeys::AdTime, "0");
  ad_->ShowAd(1);
  // A second ask while the first plays is turned away.
  ad_->ShowAd(5);
  EXPECT_EQ(ad_->PendingIndex(), 1);
  EXPECT_EQ(ads_.Shown(), 1);
  Finish();
  EXPECT_EQ(ad_->PendingIndex(), -1);
  EXPECT_NE(prefs_->GetString(PrefKeys::AdTime), "0");
  // The remaining wait should be nearly the full cool-down; the one second of slack covers the
  // frames run around the end of the video.
  EXPECT_NEAR(clockObj_->GetAdRemainTime(), clockObj_->_Double_ADCoolTime, 1.0);
}

TEST_F(ADControlTest, SkippedOrFailedFreeCoinAndRouletteVideosGiveNothing) {
  struct Case {
    ScriptedRewardedAds::Mode mode;
    int index;
  };
  for (const Case c : {Case{ScriptedRewardedAds::Mode::Skipped, 1}, Case{ScriptedRewardedAds::Mode::Failed, 1},
                       Case{ScriptedRewardedAds::Mode::Skipped, 5}}) {
    // Reset for each case, so that a time written in one cannot hide behind the next. The index
    // must also be back at -1, or the next ShowAd would be turned away.
    prefs_->SetString(PrefKeys::AdTime, "0");
    ads_.SetMode(c.mode);
    ad_->ShowAd(c.index);
    Finish();
    EXPECT_EQ(prefs_->GetString(PrefKeys::AdTime), "0") << c.index;
    EXPECT_EQ(ad_->PendingIndex(), -1);
  }
}

// Unlike a missing network, a video that is not ready is dropped without a notice.
TEST_F(ADControlTest, NotReadyDropsTheRequest) {
  ads_.SetMode(ScriptedRewardedAds::Mode::NotReady);
  ad_->ShowAd(1);
  EXPECT_EQ(ad_->PendingIndex(), -1);
  EXPECT_FALSE(Shown("NoticeView"));
  EXPECT_EQ(ads_.Shown(), 0);
}

TEST_F(ADControlTest, TheSwitchTurnedOnSetsTheReminderEightHoursAhead) {
  // Calls recorded so far are cleared, so the indices below count from the switch.
  notifications_.calls.clear();
  LocalNotificationManager::OnSwitchChanged(*gm_, true);
  ASSERT_EQ(notifications_.calls.size(), 2u);
  EXPECT_EQ(notifications_.calls[0], "cancel 7");
  // 28800 seconds are 8 hours. The cancel of the same id comes first, so an earlier reminder is
  // replaced.
  EXPECT_EQ(notifications_.calls[1], "schedule 7 after 28800 \"Your friends miss you!\"");
  LocalNotificationManager::OnSwitchChanged(*gm_, false);
  EXPECT_EQ(notifications_.calls.back(), "cancel 7");
}

}  // namespace
