#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

static constexpr int kSignificantDigits = 15;

// The largest double rounded down to 15 digits (it is 1.7976931348623157 x 10^308); rounded to
// nearest it would read back as infinity.
static constexpr char kLargestDigits[] = "179769313486231";
static constexpr int kLargestExponent = 308;

std::string NumberText::Format(double value) { return std::string(FormatText(value).View()); }

NumberText::Text NumberText::FormatText(double value) {
  Text text;
  const auto put = [&text](std::string_view s) {
    s.copy(text.chars, s.size());
    text.size = static_cast<unsigned char>(s.size());
    return text;
  };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value > 0 ? "Infinity" : "-Infinity");
  // -0 is written as 0: amounts are never negative, and "-0" in a save would only puzzle.
  if (value == 0) return put("0");

  // to_chars rounds the exact binary value correctly, and its exponent already accounts for a
  // carry out of the 15th digit (999999999999999.9 comes out as 1.00000000000000e+15).
  char sci[32];
  const char* sciEnd = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                     std::chars_format::scientific, kSignificantDigits - 1)
                           .ptr;
  char digits[kSignificantDigits];
  digits[0] = sci[0];
  std::memcpy(digits + 1, sci + 2, kSignificantDigits - 1);
  const char* expText = sci + kSignificantDigits + 2;  // just past "d.dd...de"
  const bool expNegative = *expText == '-';
  int exponent = 0;
  std::from_chars(expText + 1, sciEnd, exponent);
  if (expNegative) exponent = -exponent;

  if (exponent == kLargestExponent && std::memcmp(digits, kLargestDigits, kSignificantDigits) > 0) {
    std::memcpy(digits, kLargestDigits, kSignificantDigits);
  }

  int count = kSignificantDigits;
  while (count > 1 && digits[count - 1] == '0') --count;

  char* const out = text.chars;
  char* o = out;
  if (value < 0) *o++ = '-';
  if (exponent >= kSignificantDigits || exponent < -5) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, static_cast<size_t>(count - 1));
      o += count - 1;
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) *o++ = '0';
    o = std::to_chars(o, out + sizeof text.chars, magnitude).ptr;
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *o++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      *o++ = '.';
      std::memcpy(o, digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
      o += count - exponent - 1;
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > exponent; --i) *o++ = '0';
    std::memcpy(o, digits, static_cast<size_t>(count));
    o += count;
  }
  text.size = static_cast<unsigned char>(o - out);
  return text;
}

// from_chars reports both overflow and underflow as out of range. For a well-formed decimal the
// two are told apart by the power of ten of its leading non-zero digit, which is far above 0 for
// the one and far below it for the other.
static bool IsTooLarge(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  long long integerDigits = 0;
  long long leadingIndex = -1;  // position of the first non-zero mantissa digit
  long long index = 0;
  bool pastPoint = false;
  for (; p != last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      pastPoint = true;
      continue;
    }
    if (!pastPoint) ++integerDigits;
    if (*p != '0' && leadingIndex < 0) leadingIndex = index;
    ++index;
  }
  if (leadingIndex < 0) return false;
  long long exponent = 0;
  if (p != last) {
    ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Saturating is enough: anything this far out is out of range either way.
    for (; p != last && exponent < 1000000; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return integerDigits - 1 - leadingIndex + exponent > 0;
}

std::optional<double> NumberText::Parse(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a "-" but no "+"; allow one "+", but not in front of another sign.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  if (first == last) return std::nullopt;

  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    if (IsTooLarge(first, last)) return std::nullopt;
    return *first == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}
