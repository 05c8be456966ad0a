#include "platform/time/LocalTime.h"

#include <date/date.h>
#include <date/tz.h>

#include <cstdio>

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Seconds the zone is ahead of UTC at `utc`; 0 for UTC or a zone the database lacks.
std::chrono::seconds OffsetAt(const DeviceClock& clock, DeviceClock::TimePoint utc) {
  const std::string& name = clock.TimeZoneName();
  if (name.empty() || name == "UTC") return std::chrono::seconds(0);
  try {
    const date::time_zone* zone = date::locate_zone(name);
    return zone->get_info(std::chrono::floor<std::chrono::seconds>(utc)).offset;
  } catch (const std::exception&) {
    return std::chrono::seconds(0);
  }
}
}  // namespace

int64_t LocalTime::Ticks(const DeviceClock& clock) {
  const DeviceClock::TimePoint utc = clock.UtcNow();
  const auto local = utc.time_since_epoch() + OffsetAt(clock, utc);
  // Rounded down, as every time here is: toward zero would move a time before 1970 forward.
  return std::chrono::floor<::Ticks>(local).count();
}

int64_t LocalTime::TicksOfDay(int year, unsigned month, unsigned day) {
  const date::sys_days d = date::year(year) / date::month(month) / date::day(day);
  return std::chrono::duration_cast<::Ticks>(d.time_since_epoch()).count();
}

std::string LocalTime::Format(const DeviceClock& clock) {
  const int64_t ticks = Ticks(clock);
  const date::sys_seconds t{std::chrono::floor<std::chrono::seconds>(::Ticks(ticks))};
  return date::format("%Y-%m-%d %H:%M:%S", t);
}

std::string LocalTime::SpanText(int64_t ticks) {
  const bool negative = ticks < 0;
  // The magnitude as unsigned, so the most negative span does not overflow on the way.
  const uint64_t t = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const uint64_t perSecond = static_cast<uint64_t>(kTicksPerSecond);
  const uint64_t seconds = t / perSecond;
  const uint64_t fraction = t % perSecond;
  char buf[64];
  // For example, 900615000000 ticks are 90061 seconds and a fraction of 5000000, giving
  // "1.01:01:01" here and ".5000000" below.
  int n = std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "",
                        static_cast<unsigned long long>(seconds / 86400), static_cast<unsigned long long>(seconds / 3600 % 24),
                        static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
  if (fraction != 0 && n > 0)
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%07llu", static_cast<unsigned long long>(fraction));
  return buf;
}
