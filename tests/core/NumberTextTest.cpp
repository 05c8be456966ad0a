/*
 * Pins down how a double is written as text and read back. Tables fix the exact output at 15
 * significant digits, the points where the notation changes, and which texts the parser takes or
 * refuses. The round-trip tests then send many values through Format, Parse and Format again,
 * using the C library's own rounding as an independent reference. Parsing is deliberately wider
 * than formatting, but it yields only finite numbers.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

static constexpr double kInf = std::numeric_limits<double>::infinity();

// Plain digits run from 0.00001 up to just below 1e15, and outside that range an exponent of at
// least two digits is used. Rounding comes before that choice: 999999999999999.9 becomes 1E+15 at
// 15 digits, although the value itself is below the limit. Negative zero loses its sign.
TEST(NumberTextFormat, Texts) {
  struct Case {
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "0"},
      {-0.0, "0"},
      {12, "12"},
      {0.1, "0.1"},
      {0.30000000000000004, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {1234.5, "1234.5"},
      {-1234.5, "-1234.5"},
      {262656000.123456789, "262656000.123457"},
      {1e14, "100000000000000"},
      {999999999999999, "999999999999999"},
      {123456789012345.6, "123456789012346"},
      {999999999999999.9, "1E+15"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {2.5e20, "2.5E+20"},
      {-2.5e20, "-2.5E+20"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.000123456, "0.000123456"},
      {0.00001, "0.00001"},
      {0.0000123456, "0.0000123456"},
      {-0.00001, "-0.00001"},
      {0.000001, "1E-06"},
      {0.00000123456, "1.23456E-06"},
      {1.5e-300, "1.5E-300"},
      {5e-324, "4.94065645841247E-324"},
      // Rounded to nearest this would be ...232E+308, which no double can hold.
      {std::numeric_limits<double>::max(), "1.79769313486231E+308"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText::Format(c.value), c.text) << "expected " << c.text;
  }
}

// Besides Format's own output, this covers a leading plus, leading zeros, a point with digits on
// one side only, and either case of e with or without a sign. Values too small for a double read
// as 0, whereas values too large are refused.
TEST(NumberTextParse, AcceptsBothForms) {
  struct Case {
    const char* text;
    double value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"1234.5", 1234.5},
      {"-1234.5", -1234.5},
      {"+7", 7},
      {"0001", 1},
      {".5", 0.5},
      {"5.", 5},
      {"1E+15", 1e15},
      {"1e15", 1e15},
      {"1E15", 1e15},
      {"2.5E+20", 2.5e20},
      {"-2.5E+20", -2.5e20},
      {"1E-05", 0.00001},
      {"+1.5e-300", 1.5e-300},
      {"4.94065645841247E-324", 5e-324},
      {"1.79769313486231E+308", 1.79769313486231e308},
      // Too small for a double is as good as nothing.
      {"1e-400", 0},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000001",
       0},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = NumberText::Parse(c.text);
    // Has to end the test on failure, because reading an empty optional is undefined behaviour.
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
  const std::optional<double> negativeNothing = NumberText::Parse("-1e-400");
  ASSERT_TRUE(negativeNothing.has_value());
  // Negative zero compares equal to zero, so either sign passes here.
  EXPECT_EQ(*negativeNothing, 0.0);
}

// The whole text must be a number, so blanks at either end, digit grouping, hexadecimal and
// trailing letters all fail. 1.79769313486232E+308 is one step in the last digit above the
// accepted ...231E+308 and already exceeds the largest double.
TEST(NumberTextParse, RefusesWhatIsNotAFiniteNumber) {
  const char* const texts[] = {
      "",       " ",         "+",         "-",     ".",    "abc",   " 1",     "1 ",
      "\t1",    "1\n",       "1,000",     "1_000", "1.2.3", "1e",   "1E+",    "1e5x",
      "+-1",    "-+1",       "--1",       "++1",   "0x10", "NaN",   "nan",    "Infinity",
      "-Infinity", "inf",    "1e400",     "-1e400", "1.79769313486232E+308",
      // Too large although the exponent itself is small.
      "2" "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000e-2",
  };
  for (const char* text : texts) {
    EXPECT_EQ(NumberText::Parse(text), std::nullopt) << '"' << text << '"';
  }
  // What Format writes for a non-number must not read back as an amount.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf}) {
    EXPECT_EQ(NumberText::Parse(NumberText::Format(bad)), std::nullopt) << NumberText::Format(bad);
  }
}

// The value rounded to 15 significant digits, worked out by the C library on its own.
static double RoundedTo15Digits(double value) {
  char text[64];
  // One digit before the point and 14 after it make 15 significant digits. The longest result,
  // such as -1.79769313486232e+308, has 22 characters and fits easily.
  std::snprintf(text, sizeof text, "%.14e", value);
  // Close to the largest double the rounded text overflows and strtod returns infinity, which
  // RandomDoubles uses to skip such values.
  return std::strtod(text, nullptr);
}

// Needs a value that is still finite after rounding to 15 digits, and not negative zero: that is
// written as 0 and would come back with different bits.
static void ExpectRoundTrip(double value) {
  const std::string text = NumberText::Format(value);
  const std::optional<double> back = NumberText::Parse(text);
  ASSERT_TRUE(back.has_value()) << text;
  // Compares with the rounded value, not the original, because 15 digits cannot tell all doubles
  // apart: 0.30000000000000004 is written as 0.3 and comes back as the double nearest 0.3.
  EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(RoundedTo15Digits(value)))
      << "value " << value << " text " << text;
  // Once rounded, the text is stable: writing what was read gives the same text.
  EXPECT_EQ(NumberText::Format(*back), text);
}

TEST(NumberTextRoundTrip, AcrossTheRange) {
  // Several of these have more digits than a double or the text can keep. 9.999999999999995 lies
  // about midway between two 15-digit values, so rounding up carries through every digit.
  const double mantissas[] = {1, 1.5, 3.14159265358979323, 9.99999999999999999,
                              1.23456789012345678, 7.0000000000000001, 9.999999999999995};
  // Steps of 7 from -300 pass through -6, 1, 8 and 15, so both plain and exponent notation are
  // reached.
  for (int exponent = -300; exponent <= 300; exponent += 7) {
    for (double m : mantissas) {
      const double value = m * std::pow(10.0, exponent);
      ExpectRoundTrip(value);
      ExpectRoundTrip(-value);
    }
  }
  // The smallest subnormal and smallest normal doubles, then values at or near the changes of
  // notation.
  for (double edge : {5e-324, 2.2250738585072014e-308, 1e-5, 1e-4, 1e15, 999999999999999.9}) {
    ExpectRoundTrip(edge);
  }
}

TEST(NumberTextRoundTrip, RandomDoubles) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937_64 random(20180101);
  for (int i = 0; i < 5000; ++i) {
    // Random bits spread the values over all exponents instead of crowding them near one size.
    // About 1 pattern in 2048 is an infinity or NaN, roughly two of the 5000.
    const double value = std::bit_cast<double>(random());
    // The few doubles that round past the largest one are written rounded down (see Texts).
    if (!std::isfinite(value) || !std::isfinite(RoundedTo15Digits(value))) continue;
    ExpectRoundTrip(value);
  }
}
