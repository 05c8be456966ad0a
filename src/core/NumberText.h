#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text that money and times are stored as in the preference store and the save snapshot.
//
// A stored amount is the double's general decimal text: at most 15 significant digits, "." as
// the decimal point, no grouping, no trailing zeros, and the exponent form ("E+15", "E-06": a
// sign and at least two digits) when the decimal exponent is 15 or more or below -5, that is
// -6 or less. Any decimal of 15 digits survives the trip through a double, so a text read back
// and written again never drifts.
class NumberText {
public:
  // 0 gives "0" (so does -0), 1234.5 "1234.5", 10^15 "1E+15", 0.00001 "0.00001" and 0.000001
  // "1E-06"; negative values carry a leading "-". NaN gives "NaN" and the infinities "Infinity"
  // and "-Infinity": Parse refuses those texts, so a broken amount is never stored as something
  // that looks valid.
  // The few doubles next to the largest one, whose 15-digit rounding would exceed it, are written
  // rounded down instead, so that they still read back.
  static std::string Format(double value);
  // The same text, kept in place rather than in a string of its own, for what is stored in the
  // middle of play: a frame that writes a time down need not allocate for it.
  struct Text {
    char chars[48];
    unsigned char size = 0;
    std::string_view View() const { return {chars, size}; }
  };
  static Text FormatText(double value);

  // Reads either form (plain decimal, "1E+15", "1e15", "2.5E-07") with an optional leading "+"
  // or "-". No blanks, no grouping, nothing after the number. Texts whose value is NaN, infinite
  // or too large for a double are refused; a value too small for a double reads as 0.
  static std::optional<double> Parse(std::string_view text);
};
