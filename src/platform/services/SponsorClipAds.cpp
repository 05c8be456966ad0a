#include "platform/services/SponsorClipAds.h"

#include <cmath>
#include <utility>

#include "platform/net/Network.h"

namespace {
int CeilSeconds(double s) { return s > 0 ? static_cast<int>(std::ceil(s - 1e-9)) : 0; }
}  // namespace

void SponsorClipAds::Show(std::string_view, ResultCallback done) {
  // A second ask while one plays would leave the first caller waiting forever: refuse it the
  // way a real ad service does, as a failed video, and keep the playing one.
  if (playing_) {
    if (done) failedExtra_.push_back(std::move(done));
    return;
  }
  done_ = std::move(done);
  elapsed_ = 0.0;
  skipAsked_ = false;
  playing_ = true;
}

void SponsorClipAds::Tick(double realSeconds) {
  for (ResultCallback& cb : std::exchange(failedExtra_, {})) cb(ShowResult::Failed);
  if (!playing_) return;
  // Without a network a real video could not even load, and one that loses it stops.
  if (!network_.IsReachable()) return End(ShowResult::Failed);
  if (skipAsked_) return End(ShowResult::Skipped);
  if (realSeconds > 0 && std::isfinite(realSeconds)) elapsed_ += realSeconds;
  if (elapsed_ >= kClipSeconds) End(ShowResult::Finished);
}

bool SponsorClipAds::Skip() {
  if (!CanSkip()) return false;
  skipAsked_ = true;
  return true;
}

void SponsorClipAds::Abandon() {
  playing_ = false;
  skipAsked_ = false;
  done_ = nullptr;
  failedExtra_.clear();
}

int SponsorClipAds::SecondsLeft() const { return playing_ ? CeilSeconds(kClipSeconds - elapsed_) : 0; }

int SponsorClipAds::SecondsUntilSkip() const { return playing_ ? CeilSeconds(kSkipAfterSeconds - elapsed_) : 0; }

void SponsorClipAds::End(ShowResult result) {
  playing_ = false;
  skipAsked_ = false;
  // The callback may ask for the next video at once; it must find this one over.
  ResultCallback done = std::move(done_);
  done_ = nullptr;
  if (done) done(result);
}
