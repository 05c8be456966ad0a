#pragma once

#include <functional>
#include <string_view>

// How a rewarded video ended, in the order the ad service numbers them.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The rewarded-video service. A video is asked for by placement; its result comes back through
// the callback on the frame loop, from Tick, never from inside Show.
class RewardedAds {
public:
  using ResultCallback = std::function<void(ShowResult)>;
  virtual ~RewardedAds() = default;
  virtual void Initialize(std::string_view gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Starts the video; `done` is called once when it ends.
  virtual void Show(std::string_view placement, ResultCallback done) = 0;
  // Advances a playing video by `realSeconds`; a video that ends here calls its callback.
  virtual void Tick(double realSeconds) = 0;
  // Forgets the callback of a playing video: whoever asked for it is going away.
  virtual void Abandon() = 0;
};
