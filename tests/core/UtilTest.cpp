/*
 * Checks the two ways an amount of money becomes text: a short form with at most two decimals and
 * a suffix per power of a thousand, and a full form with commas between groups of three digits.
 * Tables of exact texts run through one shared loop that takes the formatter as a function
 * pointer. Two further tests draw the same seeded amounts, parse the text back and bound the
 * error, so they need no expected strings. The suffix table is the tests' own copy and must be
 * kept in step with the formatter by hand.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

struct MoneyCase {
  double money;
  const char* text;
};

// Both forms share the signature, so one loop serves both. EXPECT_EQ lets the remaining rows run
// after a mismatch, and the message adds the amount because the texts alone do not tell which row
// failed.
static void ExpectTexts(std::string (*format)(double), const std::vector<MoneyCase>& cases) {
  for (const MoneyCase& c : cases) {
    EXPECT_EQ(format(c.money), c.text) << "money " << std::to_string(c.money);
  }
}

// 10^power as the double a caller gets by writing the literal.
static double PowerOfTen(int power) {
  // Parsing gives the double nearest to the decimal, the same one a literal such as 1e21 gives.
  // std::pow may land a step beside it, which would put an exact boundary check in the wrong band.
  const std::string text = "1e" + std::to_string(power);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Entry k - 1 belongs to 10^(3k): "t" is 10^3, "aa" is 10^21 and "ii" is 10^45. The loops below
// run k from 1 to 15, so a new suffix means changing their limits too.
static const char* const kSuffixes[] = {"t",  "M",  "B",  "T",  "q",  "Q",  "aa", "bb",
                                        "cc", "dd", "ee", "ff", "gg", "hh", "ii"};

// Zero decimals are dropped, so 2.0 reads "2" and 0.004 reads "0". The suffix depends on the
// amount before rounding: 999.996 rounds to 1000 but is still below the first band, so it reads
// "1000" and not "1t".
TEST(UtilShortForm, AmountsBelowAThousand) {
  ExpectTexts(Util::GetMoenyString, {
                                        {0, "0"},
                                        {0.5, "0.5"},
                                        {0.05, "0.05"},
                                        {0.004, "0"},
                                        {0.0049999, "0"},
                                        {0.005, "0.01"},
                                        {0.994, "0.99"},
                                        {1, "1"},
                                        {1.5, "1.5"},
                                        {2.0, "2"},
                                        {7, "7"},
                                        {10.1, "10.1"},
                                        {12.3, "12.3"},
                                        {999.994, "999.99"},
                                        {999.996, "1000"},
                                        {std::nextafter(1000.0, 0.0), "1000"},
                                    });
}

// The tie goes away from zero on the amount as written, even where the double nearest to it lies
// just below the tie (1.005, 2.675, 0.285 and 1.015 all do).
TEST(UtilShortForm, TiesRoundUpOnTheWrittenAmount) {
  // The same rule holds after the division by the band's unit: 1005 is 1.005 thousands and reads
  // "1.01t", while 1234.5 is 1.2345 thousands, no tie, and reads "1.23t".
  ExpectTexts(Util::GetMoenyString, {
                                        {0.005, "0.01"},
                                        {0.285, "0.29"},
                                        {1.005, "1.01"},
                                        {1.015, "1.02"},
                                        {2.675, "2.68"},
                                        {999.995, "1000"},
                                        {1005, "1.01t"},
                                        {1115, "1.12t"},
                                        {1234.5, "1.23t"},
                                        {1235, "1.24t"},
                                        {1.005e21, "1.01aa"},
                                    });
}

// Below 1 the "0" is put in front of the rounded text whatever that turns out to be, so amounts
// that round up to 1 read "01" (the check is on the amount, as with the bands).
TEST(UtilShortForm, AnAmountThatRoundsUpToOneReadsOne) {
  // 0.995 is a tie at the second decimal and goes up to 1.00, shown as a bare "1"; 0.994 stays
  // below the tie and keeps its "0.99".
  ExpectTexts(Util::GetMoenyString, {{0.995, "1"}, {0.999, "1"}, {0.994, "0.99"}, {0.004, "0"}, {0.05, "0.05"}});
}

// 999999 is 999.999 thousands, which rounds to "1000t" because the band is not chosen again after
// rounding. Past 10^45 there is no further suffix, so the number in front of "ii" simply grows:
// 2e48 reads "2000ii". That number carries 15 significant digits and is filled up with zeros, as
// the 1.23e60 row shows.
TEST(UtilShortForm, BandsAndSuffixes) {
  ExpectTexts(Util::GetMoenyString, {
                                        {1000, "1t"},
                                        {1000.4, "1t"},
                                        {1500, "1.5t"},
                                        {123456, "123.46t"},
                                        {999999, "1000t"},
                                        {999999.99, "1000t"},
                                        {1e6, "1M"},
                                        {2.5e9, "2.5B"},
                                        {7.77e12, "7.77T"},
                                        {1e15, "1q"},
                                        {3e18, "3Q"},
                                        {4.56e33, "4.56ee"},
                                        {1e45, "1ii"},
                                        {2e48, "2000ii"},
                                        {1.23456789012345678e60, "1234567890123460ii"},
                                    });
}

// Each band starts exactly at its power of ten; the amount just below stays in the band beneath
// and shows a quotient of 1000 there.
TEST(UtilShortForm, EveryBandBoundary) {
  // Under the first boundary there is no suffix, and k - 2 would be an index of -1, hence the
  // separate case for k = 1. For k = 2 the text below 10^6 is "1000t".
  for (int k = 1; k <= 15; ++k) {
    const double bound = PowerOfTen(3 * k);
    const std::string below = k == 1 ? "1000" : std::string("1000") + kSuffixes[k - 2];
    EXPECT_EQ(Util::GetMoenyString(bound), std::string("1") + kSuffixes[k - 1]) << "10^" << 3 * k;
    EXPECT_EQ(Util::GetMoenyString(std::nextafter(bound, 0.0)), below) << "below 10^" << 3 * k;
    // A value well inside the band shows that the suffix holds beyond the exact boundary and that
    // a decimal survives the division.
    EXPECT_EQ(Util::GetMoenyString(bound * 1.5), std::string("1.5") + kSuffixes[k - 1])
        << "1.5 x 10^" << 3 * k;
  }
}

// Amounts spread evenly over the orders of magnitude the game reaches, fixed seed.
static std::vector<double> SpreadAmounts() {
  // The exponent is drawn evenly, not the amount, so 0.01 is as likely as 1e50; drawing the amount
  // itself would leave almost nothing below 1e57. The range from 0.001 to 1e60 covers amounts
  // without a suffix and amounts beyond the last one. The engine's sequence is fixed by the
  // standard, but the distribution's is not, so another standard library may yield other amounts.
  std::mt19937_64 random(1812);
  std::uniform_real_distribution<double> exponent(-3.0, 60.0);
  std::vector<double> amounts;
  for (int i = 0; i < 3000; ++i) amounts.push_back(std::pow(10.0, exponent(random)));
  return amounts;
}

// Whatever the digits, the text names the band the amount is in and reads back as the amount to
// within half a hundredth of the band's unit.
TEST(UtilShortForm, TextStaysWithinHalfAHundredthOfTheAmount) {
  for (double money : SpreadAmounts()) {
    const std::string text = Util::GetMoenyString(money);
    // The suffix starts at the first character that is neither a digit nor a point. Without one
    // the search gives npos, and the whole text is the number.
    size_t numberEnd = text.find_first_not_of("0123456789.");
    if (numberEnd == std::string::npos) numberEnd = text.size();
    const std::string suffix = text.substr(numberEnd);
    // Power stays 0 for an empty suffix and also for an unknown one; the assertion after the loop
    // tells the two apart, so a misspelt suffix cannot pass as a plain amount.
    int power = 0;
    for (int k = 1; k <= 15; ++k) {
      if (suffix == kSuffixes[k - 1]) power = 3 * k;
    }
    ASSERT_TRUE(power > 0 || suffix.empty()) << text;
    EXPECT_GE(money, power == 0 ? 0.0 : PowerOfTen(power)) << text;
    // The last band has no upper end, so the upper limit is checked only for the bands below "ii".
    if (power < 45) {
      EXPECT_LT(money, PowerOfTen(power + 3)) << text;
    }
    const double unit = power == 0 ? 1.0 : PowerOfTen(power);
    const double shown = std::strtod(text.substr(0, numberEnd).c_str(), nullptr) * unit;
    // Half a hundredth of the unit allows for the two decimals. The relative part allows for the
    // 15 digits and matters far above the last band: near 1e60 the first term is 5e42, while
    // cutting to 15 digits can shift the amount by up to about 5e45.
    EXPECT_LE(std::fabs(shown - money), 0.005 * unit + money * 1e-14) << money << " " << text;
  }
}

TEST(UtilShortForm, LargestAmountPrintsAllItsDigits) {
  // 1.79769313486232 x 10^263 thousands-of-ii: 15 digits, then zeros.
  const std::string text = Util::GetMoenyString(std::numeric_limits<double>::max());
  // The largest double is about 1.797e308. Divided by 10^45 it leaves a whole number of 264
  // digits, so 249 zeros follow the 15 significant ones.
  EXPECT_EQ(text, "179769313486232" + std::string(264 - 15, '0') + "ii");
}

// The band is chosen by magnitude, so -1500 reads "-1.5t". The sign is dropped when the rounded
// number is zero: -0.004 reads "0", not "-0". Infinities and NaN are spelt out and get no suffix.
TEST(UtilShortForm, NegativeAndNonNumbers) {
  ExpectTexts(Util::GetMoenyString, {
                                        {-0.0, "0"},
                                        {-0.004, "0"},
                                        {-0.5, "-0.5"},
                                        {-12.3, "-12.3"},
                                        {-1500, "-1.5t"},
                                        {-2e48, "-2000ii"},
                                        {std::numeric_limits<double>::infinity(), "Infinity"},
                                        {-std::numeric_limits<double>::infinity(), "-Infinity"},
                                        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
                                    });
}

// Only an exact zero reads "0"; 0.001 rounds to nothing and still shows its decimals as "0.00".
// The limit of 1000 is included here, and an amount that rounds up to it keeps both decimals and
// gains a comma: 999.999 reads "1,000.00".
TEST(UtilFullForm, TwoDecimalsUpToAThousand) {
  ExpectTexts(Util::GetMoneyString_OnlyNum, {
                                                {0, "0"},
                                                {0.001, "0.00"},
                                                {0.004, "0.00"},
                                                {0.005, "0.01"},
                                                {0.5, "0.50"},
                                                {1.005, "1.01"},
                                                {2.675, "2.68"},
                                                {7, "7.00"},
                                                {100, "100.00"},
                                                {999.5, "999.50"},
                                                {999.994, "999.99"},
                                                {999.999, "1,000.00"},
                                                {1000, "1,000.00"},
                                            });
}

// The first double above 1000 already drops its decimals. Ties go up and not to the even
// neighbour: 1000.5 reads "1,001", where rounding to even would give "1,000". Digits beyond the
// fifteenth become zeros, as in the last row.
TEST(UtilFullForm, WholeNumberAboveAThousand) {
  ExpectTexts(Util::GetMoneyString_OnlyNum, {
                                                {std::nextafter(1000.0, 2000.0), "1,000"},
                                                {1000.4, "1,000"},
                                                {1000.5, "1,001"},
                                                {1001.5, "1,002"},
                                                {1001, "1,001"},
                                                {10000, "10,000"},
                                                {12345.678, "12,346"},
                                                {100000, "100,000"},
                                                {999999.5, "1,000,000"},
                                                {1234567.89, "1,234,568"},
                                                {1e20, "100,000,000,000,000,000,000"},
                                                {123456789012345678.0, "123,456,789,012,346,000"},
                                            });
}

TEST(UtilFullForm, GroupsOfThreeAndWithinHalfAUnit) {
  for (double money : SpreadAmounts()) {
    const std::string text = Util::GetMoneyString_OnlyNum(money);
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    // The form changes just above 1000. Up to that amount the point and two decimals make up the
    // last 3 characters; above it there is no point, and the substr above has taken the whole
    // text.
    if (money > 1000) {
      EXPECT_EQ(point, std::string::npos) << text;
    } else {
      EXPECT_EQ(text.size() - point, 3u) << text;
    }
    std::string digits;
    for (size_t i = 0; i < whole.size(); ++i) {
      // Counted from the right, a comma and the three digits after it fill 4 characters. In
      // "12,345,678", 10 characters long, commas stand at index 2 and 6, where 8 and 4 characters
      // remain.
      const bool commaHere = i > 0 && (whole.size() - i) % 4 == 0;
      EXPECT_EQ(whole[i] == ',', commaHere) << text;
      if (whole[i] != ',') digits += whole[i];
    }
    ASSERT_FALSE(digits.empty()) << text;
    // A single "0" is allowed before the point, but a longer number must not start with one.
    EXPECT_TRUE(digits.size() == 1 || digits[0] != '0') << text;
    // The fraction goes back on without the commas, because strtod would stop at the first comma
    // and read "1,234" as 1.
    if (point != std::string::npos) digits += text.substr(point);
    const double unit = money > 1000 ? 1.0 : 0.01;
    EXPECT_LE(std::fabs(std::strtod(digits.c_str(), nullptr) - money), 0.5 * unit + money * 1e-14)
        << money << " " << text;
  }
}

TEST(UtilFullForm, LargestAmountKeepsItsGroups) {
  // 309 digits: a first group of three, then 102 more.
  const std::string text = Util::GetMoneyString_OnlyNum(std::numeric_limits<double>::max());
  // 309 digits make 103 groups of three, with 102 commas between them.
  EXPECT_EQ(text.size(), 309u + 102u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check:
  // the 15 significant digits, then zeros.
  EXPECT_EQ(text.rfind("179,769,313,486,232,000,", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 8), ",000,000") << text;
}

// As in the short form, a result that rounds to zero has no minus sign, yet -0.001 keeps its
// decimals as "0.00" while -0.0 is an exact zero and reads "0".
TEST(UtilFullForm, NegativeAndNonNumbers) {
  ExpectTexts(Util::GetMoneyString_OnlyNum,
              {
                  {-0.0, "0"},
                  {-0.001, "0.00"},
                  {-0.5, "-0.50"},
                  {-1234567.89, "-1,234,568"},
                  {std::numeric_limits<double>::infinity(), "Infinity"},
                  {-std::numeric_limits<double>::infinity(), "-Infinity"},
                  {std::numeric_limits<double>::quiet_NaN(), "NaN"},
              });
}
