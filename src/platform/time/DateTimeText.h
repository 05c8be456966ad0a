#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DeviceClock.h"

// Date-time text in the forms the game and its scripts use.
class DateTimeText {
public:
  // Reads "2026-12-23T10:00:00Z" (seconds and the trailing Z optional, fractions allowed).
  static std::optional<DeviceClock::TimePoint> ParseIsoUtc(std::string_view text);
  // Writes "2026-12-23T10:00:00Z".
  static std::string FormatIsoUtc(DeviceClock::TimePoint t);
  // Whether `name` is a zone of the time-zone database ("Asia/Seoul", "UTC"); names match exactly.
  static bool IsKnownTimeZone(std::string_view name);
};
