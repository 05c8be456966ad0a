#pragma once

#include <string_view>
#include <vector>

#include "platform/services/RewardedAds.h"

class Network;

// The rewarded videos of the desktop: there is no ad network here, so a "video" is the game's
// own sponsor clip, a short animated card drawn in the room. It runs out (Finished), the player
// skips it once that is allowed (Skipped), or the machine is offline (Failed). The card itself
// is drawn by the room, from what this reports; the result still arrives from Tick only.
class SponsorClipAds final : public RewardedAds {
public:
  // How long a clip plays, and how much of it must be watched before it may be skipped.
  static constexpr double kClipSeconds = 15.0;
  static constexpr double kSkipAfterSeconds = 5.0;

  explicit SponsorClipAds(const Network& network) : network_(network) {}

  void Initialize(std::string_view, bool) override {}
  // A clip is always at hand, but only one plays at a time.
  bool IsReady(std::string_view) const override { return !playing_; }
  void Show(std::string_view placement, ResultCallback done) override;
  void Tick(double realSeconds) override;
  void Abandon() override;

  // Asks to end the playing clip as skipped; refused (false) before kSkipAfterSeconds.
  bool Skip();

  bool Playing() const { return playing_; }
  bool CanSkip() const { return playing_ && elapsed_ >= kSkipAfterSeconds; }
  double Elapsed() const { return elapsed_; }
  // Whole seconds, rounded up, as a countdown shows them.
  int SecondsLeft() const;
  int SecondsUntilSkip() const;

private:
  void End(ShowResult result);

  const Network& network_;
  ResultCallback done_;
  std::vector<ResultCallback> failedExtra_;  // asks that came while a clip played
  double elapsed_ = 0.0;
  bool playing_ = false;
  bool skipAsked_ = false;
};
