#pragma once

#include <string>

// Money as the player reads it. Amounts span dozens of orders of magnitude, so every price,
// prize, reward and income label goes through GetMoenyString; only the wallet's big label shows
// the full number.
//
// Both round on the amount's 15-significant-digit decimal value, the same digits the wallet
// stores, with ties away from zero: 1.005 is shown as 1.01, as it is written, although the
// double itself lies a hair below 1.005. Digits beyond the 15th print as 0.
//
// No caller passes a negative amount; if one arrives it is shown with a leading "-" and otherwise
// the same rules on its size, and an amount that rounds to nothing is shown without the sign.
// NaN and the infinities are shown as "NaN", "Infinity" and "-Infinity".
class Util {
public:
  // Short form with a unit suffix: 0.5 gives "0.5", 0.004 "0", 123456 "123.46t", 7.77 x 10^12
  // "7.77T", 2 x 10^48 "2000ii". The band is chosen on the unscaled amount, so 999999 is "1000t".
  static std::string GetMoenyString(double money);

  // Full form with "," groups: a whole number above 1000 (1234567.89 gives "1,234,568"),
  // exactly two decimals up to and including 1000 (0.5 gives "0.50", 1000 "1,000.00"); 0 is "0".
  static std::string GetMoneyString_OnlyNum(double money);
};
