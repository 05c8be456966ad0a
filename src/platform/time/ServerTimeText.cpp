#include "platform/time/ServerTimeText.h"

#include <date/date.h>
#include <date/tz.h>

#include <sstream>

namespace {
std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Tried in this order; the first that reads the whole text wins. Forms with an offset come
// first so that "+09:00" is never taken for trailing rubbish.
constexpr const char* kForms[] = {
    "%Y-%m-%dT%H:%M:%S%Ez", "%Y-%m-%d %H:%M:%S%Ez", "%Y-%m-%dT%H:%M:%S%z", "%Y-%m-%d %H:%M:%S%z",
    "%Y-%m-%dT%H:%M:%S Z",  "%Y-%m-%dT%H:%M:%SZ",   "%Y-%m-%d %H:%M:%SZ",  "%Y-%m-%dT%H:%M:%S",
    "%Y-%m-%d %H:%M:%S",    "%Y-%m-%dT%H:%M",       "%Y-%m-%d %H:%M",      "%Y/%m/%d %H:%M:%S",
    "%m/%d/%Y %H:%M:%S",    "%m/%d/%Y %I:%M:%S %p", "%a, %d %b %Y %H:%M:%S GMT", "%Y-%m-%d",
    "%m/%d/%Y",
};

// The whole of `s` read in `form`, as date's own reading into a time point does, with the
// year looked at before the instant is made: the clock counts nanoseconds since 1970, which
// reach from 1677 to 2262, and a reply beyond them ("26-9-01" is the year 26) would overflow.
std::optional<DeviceClock::TimePoint> ReadWhole(const std::string& s, const char* form) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  date::fields<std::chrono::nanoseconds> f{};
  f.has_tod = true;
  std::chrono::minutes offset{0};
  date::from_stream(in, form, f, static_cast<std::string*>(nullptr), &offset);
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  if (!f.ymd.ok() || !f.tod.in_conventional_range()) return std::nullopt;
  const int year = static_cast<int>(f.ymd.year());
  if (year < 1678 || year > 2261) return std::nullopt;
  return DeviceClock::TimePoint(date::sys_days(f.ymd) - offset + f.tod.to_duration());
}
}  // namespace

std::optional<DeviceClock::TimePoint> ServerTimeText::Parse(std::string_view text) {
  const std::string s(Trimmed(text));
  if (s.empty()) return std::nullopt;
  // In every form a colon is followed by one or two digits, and the sign of an offset after the
  // time by two. date's parser goes wrong on the others before it refuses them: seconds that do
  // not start with a digit ("10:00:x") are converted without having been read, an uninitialised
  // number; seconds of twelve digits overflow the nanoseconds; and a "-" not followed by the
  // offset's hours negates the smallest number of minutes. So such a reply is refused before it
  // is read.
  const auto digitAt = [&](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  const size_t time = s.find(':');
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':' && !(digitAt(i + 1) && !(digitAt(i + 2) && digitAt(i + 3)))) return std::nullopt;
    if ((s[i] == '+' || s[i] == '-') && time != std::string::npos && i > time && !(digitAt(i + 1) && digitAt(i + 2)))
      return std::nullopt;
  }
  for (const char* form : kForms)
    if (auto at = ReadWhole(s, form)) return at;
  return std::nullopt;
}

DeviceClock::TimePoint ServerTimeText::ToLocal(DeviceClock::TimePoint utc, const std::string& zoneName) {
  if (zoneName.empty() || zoneName == "UTC") return utc;
  try {
    const date::time_zone* zone = date::locate_zone(zoneName);
    const auto info = zone->get_info(std::chrono::floor<std::chrono::seconds>(utc));
    return utc + info.offset;
  } catch (const std::exception&) {
    return utc;  // a zone the database lacks, or no database: the wall clock stays on UTC
  }
}

std::string ServerTimeText::GeneralForm(DeviceClock::TimePoint wallClock) {
  // Down to the second, not toward zero, so a time before 1970 keeps its own second and day.
  return date::format("%m/%d/%Y %H:%M:%S", std::chrono::floor<std::chrono::seconds>(wallClock));
}
