#pragma once

#include "platform/time/DeviceClock.h"

// The real clock of the machine the game runs on.
class SystemClock final : public DeviceClock {
public:
  explicit SystemClock(std::string timeZone);
  TimePoint UtcNow() const override;
  const std::string& TimeZoneName() const override { return timeZone_; }
  // The zone the machine is set to ("Europe/Paris"); "UTC" when it cannot be told.
  static std::string SystemTimeZoneName();

private:
  std::string timeZone_;
};
