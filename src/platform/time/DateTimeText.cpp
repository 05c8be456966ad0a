#include "platform/time/DateTimeText.h"

#include <date/date.h>
#include <date/tz.h>

#include <charconv>
#include <sstream>
#include <system_error>

std::optional<DeviceClock::TimePoint> DateTimeText::ParseIsoUtc(std::string_view text) {
  std::string s(text);
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.pop_back();
  // The clock counts nanoseconds since 1970, which reach from 1677 to 2262. A date beyond them
  // cannot be held, and reading it would overflow on the way, so its year is looked at first.
  int year = 0;
  const char* first = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), year);
  if (ec != std::errc() || end == first || year < 1678 || year > 2261) return std::nullopt;
  for (const char* fmt : {"%Y-%m-%dT%H:%M:%S", "%Y-%m-%dT%H:%M", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d"}) {
    std::istringstream in(s);
    date::sys_time<std::chrono::nanoseconds> tp;
    in >> date::parse(fmt, tp);
    if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return DeviceClock::TimePoint(tp.time_since_epoch());
  }
  return std::nullopt;
}

std::string DateTimeText::FormatIsoUtc(DeviceClock::TimePoint t) {
  return date::format("%Y-%m-%dT%H:%M:%SZ", std::chrono::time_point_cast<std::chrono::seconds>(t));
}

bool DateTimeText::IsKnownTimeZone(std::string_view name) {
  // UTC needs no database: the game's default works on a machine without one.
  if (name == "UTC") return true;
  if (name.empty()) return false;
  try {
    return date::locate_zone(name) != nullptr;
  } catch (const std::exception&) {
    return false;  // not in the database, or no database to look in
  }
}
