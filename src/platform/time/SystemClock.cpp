/*
 * Reads the machine's UTC time, while the zone name stays whatever the constructor was given;
 * SystemTimeZoneName is a separate lookup that does not change it.
 */
#include "platform/time/SystemClock.h"

#include <date/tz.h>

#include "platform/runtime/Log.h"

SystemClock::SystemClock(std::string timeZone) : timeZone_(std::move(timeZone)) {}

DeviceClock::TimePoint SystemClock::UtcNow() const {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string SystemClock::SystemTimeZoneName() {
  try {
    if (const date::time_zone* zone = date::current_zone()) return std::string(zone->name());
  } catch (const std::exception& e) {
    Log::Debug(std::string("the system time zone cannot be read, UTC is used: ") + e.what());
  }
  // Reached on a null zone as well as after an exception.
  return "UTC";
}
