#include "core/Util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

static constexpr int kSignificantDigits = 15;

// Room for the largest double as a whole number (309 digits) with its "," groups, two decimals,
// a sign and a suffix.
static constexpr size_t kTextCapacity = 512;

struct MoneyBand {
  double from;
  int power;  // the band's divisor is 10^power
  const char* suffix;
};

// Lower bounds are the doubles nearest to the powers of ten, the same doubles a caller gets by
// writing 1e24, so a round amount lands in the band it names.
static constexpr MoneyBand kBands[] = {
    {1e3, 3, "t"},    {1e6, 6, "M"},    {1e9, 9, "B"},    {1e12, 12, "T"},  {1e15, 15, "q"},
    {1e18, 18, "Q"},  {1e21, 21, "aa"}, {1e24, 24, "bb"}, {1e27, 27, "cc"}, {1e30, 30, "dd"},
    {1e33, 33, "ee"}, {1e36, 36, "ff"}, {1e39, 39, "gg"}, {1e42, 42, "hh"}, {1e45, 45, "ii"},
};

// The digits of size / 10^shift x 10^decimals rounded to a whole number, ties away from zero,
// with no leading zeros ("0" for nothing); returns the digit count. `size` is finite and above 0.
//
// The rounding works on the 15-significant-digit decimal value rather than on the exact binary
// one: that is the amount as the wallet stores it and as the player typed it into the tuning
// data, so 1.005 becomes 1.01 and not 1.00. The shift by the band's power of ten is done on the
// decimal exponent, which cannot add a rounding error of its own as dividing the double would.
static size_t ScaledDigits(double size, int shift, int decimals, char* out) {
  char sci[32];
  const char* sciEnd = std::to_chars(sci, sci + sizeof sci, size, std::chars_format::scientific,
                                     kSignificantDigits - 1)
                           .ptr;
  char digits[kSignificantDigits];
  digits[0] = sci[0];
  std::memcpy(digits + 1, sci + 2, kSignificantDigits - 1);
  const char* expText = sci + kSignificantDigits + 2;
  int exponent = 0;
  std::from_chars(expText + 1, sciEnd, exponent);
  if (*expText == '-') exponent = -exponent;

  // How many of the 15 digits stand at or above the last place that is kept.
  const int kept = exponent - shift + decimals + 1;
  if (kept <= 0) {
    // Only the first digit can still round up to one unit of the last place.
    out[0] = kept == 0 && digits[0] >= '5' ? '1' : '0';
    return 1;
  }
  if (kept >= kSignificantDigits) {
    std::memcpy(out, digits, kSignificantDigits);
    std::memset(out + kSignificantDigits, '0', static_cast<size_t>(kept - kSignificantDigits));
    return static_cast<size_t>(kept);
  }
  std::memcpy(out, digits, static_cast<size_t>(kept));
  if (digits[kept] < '5') return static_cast<size_t>(kept);
  for (int i = kept - 1; i >= 0; --i) {
    if (out[i] != '9') {
      ++out[i];
      return static_cast<size_t>(kept);
    }
    out[i] = '0';
  }
  // Every kept digit was a 9: the carry adds a digit in front.
  std::memmove(out + 1, out, static_cast<size_t>(kept));
  out[0] = '1';
  return static_cast<size_t>(kept) + 1;
}

// Writes `digits` with a "," before every group of three counted from the right.
static char* WriteGrouped(const char* digits, size_t count, char* o) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) *o++ = ',';
    *o++ = digits[i];
  }
  return o;
}

// The two-decimals form of size / 10^shift: no trailing zeros, no point when nothing follows
// it, no leading zero before the point, no grouping (0.5 gives ".5", 0.004 gives nothing).
static char* WriteTwoDecimals(double size, int shift, char* o) {
  char n[kTextCapacity];
  const size_t count = ScaledDigits(size, shift, 2, n);
  char fraction[2] = {'0', '0'};
  size_t whole = 0;
  if (count > 2) {
    whole = count - 2;
    fraction[0] = n[count - 2];
    fraction[1] = n[count - 1];
  } else if (count == 2) {
    fraction[0] = n[0];
    fraction[1] = n[1];
  } else {
    fraction[1] = n[0];
  }
  std::memcpy(o, n, whole);
  o += whole;
  const size_t fractionDigits = fraction[1] != '0' ? 2 : fraction[0] != '0' ? 1 : 0;
  if (fractionDigits > 0) {
    *o++ = '.';
    std::memcpy(o, fraction, fractionDigits);
    o += fractionDigits;
  }
  return o;
}

// The short form of a size above 0.
static char* WriteShort(double size, char* o) {
  if (size < 1000) {
    // Below 1 the two-decimals form has no digit before the point (".5"), so a "0" goes in
    // front; an amount that rounds up to 1 already has its digit and reads "1", not "01".
    char* start = o;
    char* end = WriteTwoDecimals(size, 0, o);
    if (size < 1 && (end == start || *start == '.')) {
      std::memmove(start + 1, start, static_cast<size_t>(end - start));
      *start = '0';
      ++end;
    }
    return end;
  }
  const MoneyBand* band = kBands;
  for (const MoneyBand& b : kBands) {
    if (size >= b.from) band = &b;
  }
  o = WriteTwoDecimals(size, band->power, o);
  const size_t suffixLength = std::strlen(band->suffix);
  std::memcpy(o, band->suffix, suffixLength);
  return o + suffixLength;
}

// The full form of a size above 0.
static char* WriteFull(double size, char* o) {
  char n[kTextCapacity];
  if (size > 1000) {
    return WriteGrouped(n, ScaledDigits(size, 0, 0, n), o);
  }
  size_t count = ScaledDigits(size, 0, 2, n);
  if (count < 3) {
    // Pad to "0.0d" so that there is a whole part and two decimals to write.
    std::memmove(n + (3 - count), n, count);
    std::memset(n, '0', 3 - count);
    count = 3;
  }
  o = WriteGrouped(n, count - 2, o);
  *o++ = '.';
  *o++ = n[count - 2];
  *o++ = n[count - 1];
  return o;
}

// Shared by both forms: the texts for what is not an amount, and the sign of a negative one,
// dropped when the size rounds to a text without any non-zero digit.
static std::string Compose(double money, char* (*write)(double, char*)) {
  if (std::isnan(money)) return "NaN";
  if (std::isinf(money)) return money > 0 ? "Infinity" : "-Infinity";
  if (money == 0) return "0";
  char text[kTextCapacity];
  char* body = text + 1;
  char* end = write(std::fabs(money), body);
  const bool roundsToNothing =
      std::none_of(body, end, [](char c) { return c >= '1' && c <= '9'; });
  if (money > 0 || roundsToNothing) {
    return std::string(body, end);
  }
  text[0] = '-';
  return std::string(text, end);
}

std::string Util::GetMoenyString(double money) { return Compose(money, WriteShort); }

std::string Util::GetMoneyString_OnlyNum(double money) { return Compose(money, WriteFull); }
