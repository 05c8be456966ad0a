#include "platform/time/DateTimeText.h"

#include <date/date.h>
#include <date/tz.h>

#include <charconv>
#include <sstream>

namespace {

// The reading of date's parser that fits `s`, chosen by the text's shape: digits where digits
// go, "2026-12-23", then "T10:00", then ":00" or ":00.5" (" 10:00:00" also, with seconds).
// Null when the text has none of these shapes. Only the one fitting form is tried, and only on
// a text of its shape: given seconds that do not start with a digit ("10:00:x"), date's parser
// goes on to convert the seconds it never read, an uninitialised number.
const char* FormatFor(std::string_view s) {
  size_t i = 0;
  const auto digits = [&](size_t least, size_t most) {
    size_t n = 0;
    for (; i < s.size() && n < most && s[i] >= '0' && s[i] <= '9'; ++i) ++n;
    return n >= least;
  };
  const auto mark = [&](char c) { return i < s.size() && s[i] == c ? (++i, true) : false; };
  if (!digits(4, 4) || !mark('-') || !digits(1, 2) || !mark('-') || !digits(1, 2)) return nullptr;
  if (i == s.size()) return "%Y-%m-%d";
  const bool t = mark('T');
  if (!t && !mark(' ')) return nullptr;
  if (!digits(1, 2) || !mark(':') || !digits(1, 2)) return nullptr;
  if (i == s.size()) return t ? "%Y-%m-%dT%H:%M" : nullptr;
  if (!mark(':') || !digits(1, 2)) return nullptr;
  if (mark('.') && !digits(1, 9)) return nullptr;
  if (i != s.size()) return nullptr;
  return t ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%d %H:%M:%S";
}

}  // namespace

std::optional<DeviceClock::TimePoint> DateTimeText::ParseIsoUtc(std::string_view text) {
  std::string s(text);
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.pop_back();
  const char* fmt = FormatFor(s);
  if (!fmt) return std::nullopt;
  // The clock counts nanoseconds since 1970, which reach from 1677 to 2262. A date beyond them
  // cannot be held, and reading it would overflow on the way, so its year is looked at first.
  int year = 0;
  std::from_chars(s.data(), s.data() + 4, year);
  if (year < 1678 || year > 2261) return std::nullopt;
  std::istringstream in(s);
  date::sys_time<std::chrono::nanoseconds> tp;
  in >> date::parse(fmt, tp);
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return DeviceClock::TimePoint(tp.time_since_epoch());
}

std::string DateTimeText::FormatIsoUtc(DeviceClock::TimePoint t) {
  // Down to the second, not toward zero: half a second before 1970 is still 23:59:59 of the
  // last day of 1969.
  return date::format("%Y-%m-%dT%H:%M:%SZ", std::chrono::floor<std::chrono::seconds>(t));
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
