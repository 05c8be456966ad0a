#pragma once

#include <cstdint>
#include <string>

#include "platform/time/DeviceClock.h"

// The device's local wall-clock time, as the player's calendar shows it.
class LocalTime {
public:
  // Local now as 100-nanosecond ticks since 1 January 1970 00:00 local time (the clock's time
  // zone; UTC when the zone cannot be found).
  static int64_t Ticks(const DeviceClock& clock);
  // Ticks of local midnight starting the given calendar day.
  static int64_t TicksOfDay(int year, unsigned month, unsigned day);
  // Local now as "2026-12-23 19:00:00".
  static std::string Format(const DeviceClock& clock);
  // A time span as days, ".", hours, minutes and seconds as two digits each with ":" between,
  // then "." and seven digits of fractional seconds when there are any ("3060.10:00:00.5000000");
  // a negative span starts with "-".
  static std::string SpanText(int64_t ticks);

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
};
