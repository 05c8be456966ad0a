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
}  // namespace

std::optional<DeviceClock::TimePoint> ServerTimeText::Parse(std::string_view text) {
  const std::string s(Trimmed(text));
  if (s.empty()) return std::nullopt;
  for (const char* form : kForms) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    date::sys_time<std::chrono::nanoseconds> tp;
    in >> date::parse(form, tp);
    if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return DeviceClock::TimePoint(tp.time_since_epoch());
  }
  return std::nullopt;
}

DeviceClock::TimePoint ServerTimeText::ToLocal(DeviceClock::TimePoint utc, const std::string& zoneName) {
  if (zoneName.empty() || zoneName == "UTC") return utc;
  try {
    const date::time_zone* zone = date::locate_zone(zoneName);
    const auto info = zone->get_info(std::chrono::time_point_cast<std::chrono::seconds>(utc));
    return utc + info.offset;
  } catch (const std::exception&) {
    return utc;  // a zone the database lacks, or no database: the wall clock stays on UTC
  }
}

std::string ServerTimeText::GeneralForm(DeviceClock::TimePoint wallClock) {
  return date::format("%m/%d/%Y %H:%M:%S", std::chrono::time_point_cast<std::chrono::seconds>(wallClock));
}
