#include "platform/time/SimulatedClock.h"

#include <cmath>

namespace {
// 2026-01-01T00:00:00Z, where a headless run starts unless told otherwise.
constexpr int64_t kDefaultStartNs = 1767225600LL * 1000000000LL;
}  // namespace

SimulatedClock::SimulatedClock() : baseNs_(kDefaultStartNs) {}

DeviceClock::TimePoint SimulatedClock::UtcNow() const {
  // Frames are 1/60 s: integer arithmetic keeps the position exact however long the run.
  const int64_t ns = baseNs_ + (frames_ / 60) * 1000000000LL + (frames_ % 60) * 1000000000LL / 60;
  return TimePoint(std::chrono::nanoseconds(ns));
}

void SimulatedClock::Set(TimePoint utc) {
  baseNs_ = utc.time_since_epoch().count();
  frames_ = 0;
}

void SimulatedClock::Advance(double seconds) { baseNs_ += static_cast<int64_t>(std::llround(seconds * 1e9)); }
