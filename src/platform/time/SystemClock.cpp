#include "platform/time/SystemClock.h"

SystemClock::SystemClock(std::string timeZone) : timeZone_(std::move(timeZone)) {}

DeviceClock::TimePoint SystemClock::UtcNow() const {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}
