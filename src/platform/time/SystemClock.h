#pragma once

#include "platform/time/DeviceClock.h"

// The real clock of the machine the game runs on.
class SystemClock final : public DeviceClock {
public:
  explicit SystemClock(std::string timeZone);
  TimePoint UtcNow() const override;
  const std::string& TimeZoneName() const override { return timeZone_; }

private:
  std::string timeZone_;
};
