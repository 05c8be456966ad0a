#pragma once

#include "platform/time/DeviceClock.h"

// The device clock of headless runs: it stands still until frames run (1/60 s each) or a script
// moves it. Frames are counted exactly, so a long run does not drift.
class SimulatedClock final : public DeviceClock {
public:
  SimulatedClock();
  TimePoint UtcNow() const override;
  const std::string& TimeZoneName() const override { return timeZone_; }

  void Set(TimePoint utc);
  void SetTimeZone(std::string name) { timeZone_ = std::move(name); }
  // Moves the clock by `seconds` (negative: back) without running frames.
  void Advance(double seconds);
  void AdvanceFrames(int64_t frames) { frames_ += frames; }

private:
  int64_t baseNs_;
  int64_t frames_ = 0;
  std::string timeZone_ = "UTC";
};
