#include "platform/runtime/Time.h"

#include <algorithm>

namespace {
// Waits and fixed steps are compared with this slack so that a wait written as a whole
// number of frames (0.05 s at 60 frames a second) does not slip a frame to rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Time::BeginFrame(double realDelta) {
  if (realDelta < 0.0) realDelta = 0.0;
  realTime_ += realDelta;
  unscaledDelta_ = std::min(realDelta, kMaxDeltaTime);
  delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
  gameTime_ += delta_;
  ++frameCount_;
}

void Time::AdvanceRealOnly(double realDelta) {
  if (realDelta > 0.0) realTime_ += realDelta;
}

bool Time::TakeFixedStep() {
  if (fixedTime_ + kFixedDeltaTime <= gameTime_ + kTimeSlack) {
    fixedTime_ += kFixedDeltaTime;
    return true;
  }
  return false;
}
