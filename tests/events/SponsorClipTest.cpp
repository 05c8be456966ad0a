/*
 * Tests the desktop's rewarded clip at two levels. First the service runs alone, ticked by hand,
 * to pin down how and when it answers: from a tick, once, with finished, skipped or failed. Then a
 * whole headless application plays the same service, with simulated time and pointer events going
 * through the game's own input, to check the panel, the skip button, the payment and the blocking
 * of taps. In both halves a change to the network or a skip takes effect only when time moves on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "core/PrefKeys.h"
#include "events/ADControl.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedNotifications.h"
#include "platform/services/ScriptedShell.h"
#include "platform/services/SponsorClipAds.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "support/TempDir.h"

// The desktop's rewarded video: the clip service on its own, then in the game's room where the
// player watches, waits for the skip button and skips.
namespace {

// The clip service alone, ticked by hand.
struct ClipRun {
  // The network must stay declared before the clip, which is built on it and sees later changes to
  // its reachability.
  ScriptedNetwork network;
  SponsorClipAds clip{network};
  std::vector<ShowResult> results;
  // The callback captures this object, so a ClipRun must stay in place while its clip is playing.
  void Show() { clip.Show("rewardedVideo", [this](ShowResult r) { results.push_back(r); }); }
  void Play(double seconds, double step = 0.25) {
    // The small margin stops rounding in the sum from adding a tick. The default step of 0.25 is
    // exact in binary, so 15 seconds are 60 ticks.
    for (double t = 0; t < seconds - 1e-9; t += step) clip.Tick(step);
  }
};

// Each case gets a fresh run on which Show has already been called, so its function describes only
// what happens afterwards. An empty result means that the clip is still playing and nobody has
// been called.
TEST(SponsorClipAds, EndsTheWayThePlayerLetsIt) {
  struct Case {
    const char* what;
    std::function<void(ClipRun&)> play;
    std::optional<ShowResult> result;
  };
  const Case cases[] = {
      {"watched to the end", [](ClipRun& r) { r.Play(SponsorClipAds::kClipSeconds); }, ShowResult::Finished},
      {"one tick short of the end", [](ClipRun& r) { r.Play(SponsorClipAds::kClipSeconds - 0.25); }, std::nullopt},
      {"skipped once allowed",
       [](ClipRun& r) {
         r.Play(SponsorClipAds::kSkipAfterSeconds);
         // Skip only reports whether it was accepted; the result arrives with the tick that
         // follows.
         EXPECT_TRUE(r.clip.Skip());
         r.clip.Tick(0.25);
       },
       ShowResult::Skipped},
      {"skip pressed too early is ignored, the clip plays on to the end",
       [](ClipRun& r) {
         r.Play(SponsorClipAds::kSkipAfterSeconds - 0.25);
         EXPECT_FALSE(r.clip.Skip());
         // 4.75 seconds have been played, and 15 - 5 + 0.25 = 10.25 more bring the clip exactly to
         // its end. A refused skip therefore costs no time.
         r.Play(SponsorClipAds::kClipSeconds - SponsorClipAds::kSkipAfterSeconds + 0.25);
       },
       ShowResult::Finished},
      {"offline when asked",
       [](ClipRun& r) {
         r.network.SetReachable(false);
         r.clip.Tick(0.25);
       },
       ShowResult::Failed},
      {"the network drops halfway",
       [](ClipRun& r) {
         r.Play(7);
         r.network.SetReachable(false);
         r.clip.Tick(0.25);
       },
       ShowResult::Failed},
      {"a broken frame time does not end it",
       [](ClipRun& r) {
         // Negative, NaN and infinite steps must not move the clip to its end; an infinite one
         // would do so if it were simply added.
         r.clip.Tick(-1e9);
         r.clip.Tick(std::numeric_limits<double>::quiet_NaN());
         r.clip.Tick(std::numeric_limits<double>::infinity());
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    ClipRun r;
    r.Show();
    c.play(r);
    if (c.result) {
      ASSERT_EQ(r.results.size(), 1u) << c.what;
      EXPECT_EQ(r.results[0], *c.result) << c.what;
      EXPECT_FALSE(r.clip.Playing()) << c.what;
      // Once the result is out, the service must be free for the next clip.
      EXPECT_TRUE(r.clip.IsReady("rewardedVideo")) << c.what;
    } else {
      EXPECT_TRUE(r.results.empty()) << c.what;
      EXPECT_TRUE(r.clip.Playing()) << c.what;
    }
  }
}

// An answer from inside Show would reach the caller before its call had returned. Even offline the
// failure waits for a tick, and the 20 seconds played afterwards must not bring a second one.
TEST(SponsorClipAds, AnswersOnlyFromTickAndOnlyOnce) {
  ClipRun r;
  r.network.SetReachable(false);
  r.Show();
  EXPECT_TRUE(r.results.empty()) << "never from inside Show";
  r.Play(SponsorClipAds::kClipSeconds + 5);
  EXPECT_EQ(r.results, std::vector<ShowResult>{ShowResult::Failed});
}

// The refusal goes to the second callback alone, and it too comes with a tick. The first clip
// keeps its place and its own callback.
TEST(SponsorClipAds, ASecondAskWhileOnePlaysFailsAndLeavesTheFirstPlaying) {
  ClipRun r;
  r.Show();
  EXPECT_FALSE(r.clip.IsReady("rewardedVideo"));
  std::vector<ShowResult> second;
  r.clip.Show("rewardedVideo", [&](ShowResult s) { second.push_back(s); });
  r.clip.Tick(0.25);
  EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_TRUE(r.clip.Playing());
  r.Play(SponsorClipAds::kClipSeconds);
  EXPECT_EQ(r.results, std::vector<ShowResult>{ShowResult::Finished});
}

// Abandoning ends the clip without a result, so a caller that is going away is not called back
// later.
TEST(SponsorClipAds, AnAbandonedClipCallsNobody) {
  ClipRun r;
  r.Show();
  r.clip.Abandon();
  r.Play(SponsorClipAds::kClipSeconds + 1);
  EXPECT_TRUE(r.results.empty());
  EXPECT_FALSE(r.clip.Playing());
}

// The service must have finished with the old clip before it calls back, or clearing its state
// afterwards would wipe out the new one. The function is named so that it can pass itself on, and
// the count stops it after the second clip. The second clip needs its own full 15 seconds.
TEST(SponsorClipAds, TheCallbackMayAskForTheNextClip) {
  ClipRun r;
  int ends = 0;
  std::function<void(ShowResult)> again = [&](ShowResult) {
    if (++ends == 1) r.clip.Show("rewardedVideo", again);
  };
  r.clip.Show("rewardedVideo", again);
  r.Play(SponsorClipAds::kClipSeconds);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(r.clip.Playing()) << "the clip asked for from the callback plays";
  r.Play(SponsorClipAds::kClipSeconds);
  EXPECT_EQ(ends, 2);
}

// Seconds are rounded up: after 0.25 seconds, 14.75 remain and read 15, and 4.75 until the skip
// read 5. At exactly 5 seconds, 10 remain and skipping is allowed.
TEST(SponsorClipAds, CountsDownInWholeSeconds) {
  ClipRun r;
  r.Show();
  EXPECT_EQ(r.clip.SecondsLeft(), 15);
  EXPECT_EQ(r.clip.SecondsUntilSkip(), 5);
  r.Play(0.25);
  EXPECT_EQ(r.clip.SecondsLeft(), 15);
  EXPECT_EQ(r.clip.SecondsUntilSkip(), 5);
  r.Play(4.75);
  EXPECT_EQ(r.clip.SecondsLeft(), 10);
  EXPECT_TRUE(r.clip.CanSkip());
}

// The clip in the game's own room, driven through the game's ad dispatcher and real taps.
class SponsorClipRoom : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 30;
  // The scripted services are in place before Start. The ad time is set to "0" only after half a
  // second of frames, so that it replaces whatever the launch may have stored and the free coin
  // video can be asked for.
  void SetUp() override {
    options_.headless = true;
    options_.dataDir = dir_;
    app_ = std::make_unique<Application>(options_, clock_, network_, shell_, 1);
    app_->UseGameServices(std::make_unique<ScriptedGameServices>());
    app_->UseRewardedAds(clip_);
    app_->UseNotifications(notifications_);
    app_->Start();
    RunFor(0.5);
    app_->Prefs().SetString(PrefKeys::AdTime, "0");
  }
  // The application goes first, while the clock, network, clip and directory it was given still
  // exist.
  void TearDown() override { app_.reset(); }
  Room& GetRoom() { return *app_->GetEngine().CurrentRoom(); }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
      // The clock moves by the same step as the frame and before it, so code that reads the time
      // and code that sums up frame steps agree.
      clock_.Advance(kFrame);
      app_->RunFrame(kFrame);
    }
  }
  GameObject& At(const std::string& path) {
    GameObject* o = GetRoom().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Showing() { return At("SponsorCanvas/SponsorClip/Panel").ActiveInHierarchy(); }
  std::string TextAt(const std::string& path) { return At(path).GetComponent<Text>()->GetText(); }
  // Press and release are queued together and handled by the single frame that follows, so each
  // tap also costs the clip 1/30 of a second.
  void TapAt(Vec2 point) {
    app_->GetEngine().PushPointer({PointerEvent::Kind::Down, point});
    app_->GetEngine().PushPointer({PointerEvent::Kind::Up, point});
    RunFor(kFrame);
  }
  void Tap(const std::string& path) {
    const auto point = UiInput::TapPointOf(At(path));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(point) << path;
    TapAt(*point);
  }
  static constexpr const char* kSkip = "SponsorCanvas/SponsorClip/Panel/Card/_Btn_Skip";

  TempDir dir_{"sponsor-clip"};
  LaunchOptions options_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  SponsorClipAds clip_{network_};
  ScriptedNotifications notifications_;
  // Declared last and so destroyed first, ahead of the objects it was given.
  std::unique_ptr<Application> app_;
};

// One frame after the request the labels still read 15 and 5, because seconds are rounded up. The
// runs of 3 and 3 seconds pass the 5 second wait, and the last one, 15 - 6 + 0.2, ends just after
// the clip does.
TEST_F(SponsorClipRoom, AWatchedClipShowsItsCountdownAndPaysTheFreeCoins) {
  EXPECT_FALSE(Showing());
  ADControl* ads = ADControl::Instance(GetRoom());
  ASSERT_NE(ads, nullptr);
  ads->ShowAd(1);
  RunFor(kFrame);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(TextAt("SponsorCanvas/SponsorClip/Panel/Card/_Text_Countdown"), "Reward in 15 s");
  EXPECT_EQ(TextAt(std::string(kSkip) + "/Label"), "SKIP IN 5");
  const Image& bar = *At("SponsorCanvas/SponsorClip/Panel/Card/Bar/_Image_Bar").GetComponent<Image>();
  const Image& ticket = *At("SponsorCanvas/SponsorClip/Panel/Card/Stage/_Image_Ticket").GetComponent<Image>();
  const float barEarly = bar.FillAmount();
  // The sprite name is copied, while the image itself is a reference and shows the current state
  // later.
  const std::string ticketEarly = ticket.Sprite();
  RunFor(3);
  EXPECT_GT(bar.FillAmount(), barEarly) << "the bar fills as the clip plays";
  EXPECT_NE(ticket.Sprite(), ticketEarly) << "the ticket changes as the clip plays";
  RunFor(3);
  EXPECT_EQ(TextAt(std::string(kSkip) + "/Label"), "SKIP");
  RunFor(SponsorClipAds::kClipSeconds - 6 + 0.2);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ads->PendingIndex(), -1);
  EXPECT_NE(app_->Prefs().GetString(PrefKeys::AdTime), "0") << "the finished video starts the cool-down";
}

TEST_F(SponsorClipRoom, TheSkipButtonWorksOnlyAfterItsWaitAndSkippingPaysNothing) {
  ADControl* ads = ADControl::Instance(GetRoom());
  ads->ShowAd(1);
  RunFor(kFrame);
  Tap(kSkip);
  // The tap has had its own frame; this one lets the clip tick once more, since the result of a
  // skip comes with a tick.
  RunFor(kFrame);
  EXPECT_TRUE(Showing()) << "skip pressed before it is allowed";
  RunFor(SponsorClipAds::kSkipAfterSeconds);
  Tap(kSkip);
  RunFor(kFrame);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ads->PendingIndex(), -1);
  EXPECT_EQ(app_->Prefs().GetString(PrefKeys::AdTime), "0") << "a skipped video gives nothing";
  // A later ask plays a new clip from its start.
  ads->ShowAd(1);
  RunFor(kFrame);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(TextAt(std::string(kSkip) + "/Label"), "SKIP IN 5");
}

TEST_F(SponsorClipRoom, TheClipTakesEveryTapMeantForTheGame) {
  // Every game button that could be tapped before the clip...
  std::vector<std::pair<Vec2, int*>> buttons;
  // Each counter has its own allocation, so the pointers held by the listeners stay valid when the
  // vector grows.
  std::vector<std::unique_ptr<int>> counts;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    // An inactive object ends the walk for its children too, as they cannot be tapped either.
    if (!o.ActiveInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>(); b && b->Interactable())
      if (auto p = UiInput::TapPointOf(o)) {
        counts.push_back(std::make_unique<int>(0));
        int* n = counts.back().get();
        // The counter is added beside the button's own listeners, so a tap that got through would
        // be counted.
        b->AddListener([n] { ++*n; });
        buttons.emplace_back(*p, n);
      }
    for (GameObject* child : o.Children()) walk(*child);
  };
  // Only the game's canvas is walked; the clip's own skip button sits under SponsorCanvas and must
  // not be counted.
  walk(At("Canvas"));
  // Without a button to tap, the checks below would pass without having tested anything.
  ASSERT_FALSE(buttons.empty());
  ADControl::Instance(GetRoom())->ShowAd(1);
  RunFor(kFrame);
  // ...is out of reach while it plays.
  for (auto& [point, n] : buttons) TapAt(point);
  for (auto& [point, n] : buttons) EXPECT_EQ(*n, 0) << "a tap at (" << point.x << ", " << point.y << ") reached the game";
  EXPECT_TRUE(Showing());
}

// The dispatcher asks the network before it starts a clip, so the player sees the notice and the
// panel does not appear even for the one frame run here.
TEST_F(SponsorClipRoom, OfflineTheGameSaysSoAndNoClipPlays) {
  network_.SetReachable(false);
  ADControl::Instance(GetRoom())->ShowAd(1);
  RunFor(kFrame);
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(At("DialogCanvas/NoticeView").ActiveInHierarchy());
}

}  // namespace
