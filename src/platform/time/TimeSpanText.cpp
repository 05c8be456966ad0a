/*
 * Turns time-span text into seconds, in one pass from left to right: an optional minus, then days
 * alone or a clock time with optional days, seconds and fraction. The digit reader moves the
 * parser's own position on, so each step starts where the last stopped.
 */
#include "platform/time/TimeSpanText.h"

#include <cctype>
#include <cstdint>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to `most` digits at `p`; false when there is none or too many.
bool Number(std::string_view s, size_t& p, int most, int64_t& out) {
  const size_t from = p;
  out = 0;
  while (p < s.size() && Digit(s[p])) {
    // One digit too many fails rather than ending the number, which also keeps `out` far from
    // overflow.
    if (static_cast<int>(p - from) == most) return false;
    out = out * 10 + (s[p] - '0');
    ++p;
  }
  return p > from;
}

}  // namespace

std::optional<double> TimeSpanText::Parse(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  size_t p = 0;
  const bool negative = p < text.size() && text[p] == '-';
  if (negative) ++p;
  // What follows decides its meaning: "7" is seven days, "7:30" seven hours, "7.12:00" seven days
  // again.
  int64_t first = 0;
  // Eight digits of days are far beyond any span the game keeps.
  if (!Number(text, p, 8, first)) return std::nullopt;
  if (p == text.size()) return (negative ? -1.0 : 1.0) * static_cast<double>(first) * 86400.0;

  int64_t days = 0, hours = first, minutes = 0, seconds = 0;
  if (text[p] == '.') {
    days = first;
    ++p;
    if (!Number(text, p, 2, hours)) return std::nullopt;
  }
  if (p >= text.size() || text[p] != ':') return std::nullopt;
  ++p;
  if (!Number(text, p, 2, minutes)) return std::nullopt;
  double fraction = 0.0;
  if (p < text.size() && text[p] == ':') {
    ++p;
    if (!Number(text, p, 2, seconds)) return std::nullopt;
    if (p < text.size() && text[p] == '.') {
      ++p;
      const size_t from = p;
      int64_t digits = 0;
      if (!Number(text, p, 7, digits)) return std::nullopt;
      double scale = 1.0;
      // Counts digits, so leading zeros keep their weight: ".05" gives 5 / 100.
      for (size_t i = from; i < p; ++i) scale *= 10.0;
      fraction = static_cast<double>(digits) / scale;
    }
  }
  // Hours without days stop at 23 too: "24:00" is refused, "1.00:00" gives 86400.
  if (p != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  const double total = static_cast<double>(days) * 86400.0 + static_cast<double>(hours) * 3600.0 +
                       static_cast<double>(minutes) * 60.0 + static_cast<double>(seconds) + fraction;
  return negative ? -total : total;
}
