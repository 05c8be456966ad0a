#pragma once

#include <optional>
#include <string_view>

// Time spans written as text, in the invariant form: "[-][d.]hh:mm[:ss[.fffffff]]" or a whole
// number of days "[-]d". Hours run 0 to 23, minutes and seconds 0 to 59, the fraction has 1 to
// 7 digits; blanks around the text are allowed.
class TimeSpanText {
public:
  // The span in seconds; none for a text of another shape or a part out of its range.
  static std::optional<double> Parse(std::string_view text);
};
