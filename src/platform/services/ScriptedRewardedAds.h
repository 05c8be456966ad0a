#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/services/RewardedAds.h"

// The rewarded videos of headless runs: every video plays for kVideoSeconds and then ends the
// way the script said; "not-ready" means no video is available at all.
class ScriptedRewardedAds final : public RewardedAds {
public:
  enum class Mode { Finished, Skipped, Failed, NotReady };
  // Long enough that a second tap a frame after the first lands while the video still plays.
  static constexpr double kVideoSeconds = 1.0;

  void Initialize(std::string_view, bool) override {}
  bool IsReady(std::string_view) const override { return mode_ != Mode::NotReady; }
  void Show(std::string_view, ResultCallback done) override {
    ++shown_;
    done_ = std::move(done);
    remaining_ = kVideoSeconds;
    playing_ = true;
  }
  void Tick(double realSeconds) override {
    if (!playing_) return;
    remaining_ -= realSeconds;
    if (remaining_ > 0) return;
    playing_ = false;
    ResultCallback done = std::move(done_);
    done_ = nullptr;
    if (done) done(mode_ == Mode::Finished ? ShowResult::Finished
                   : mode_ == Mode::Skipped ? ShowResult::Skipped
                                            : ShowResult::Failed);
  }
  void Abandon() override {
    playing_ = false;
    done_ = nullptr;
  }

  void SetMode(Mode mode) { mode_ = mode; }
  int Shown() const { return shown_; }
  bool Playing() const { return playing_; }

private:
  Mode mode_ = Mode::Finished;
  ResultCallback done_;
  double remaining_ = 0.0;
  bool playing_ = false;
  int shown_ = 0;
};
