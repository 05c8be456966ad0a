#pragma once

#include <string>

// The numbers a field accepts, for checks and for the message that says what was expected.
// Every range refuses NaN and the infinities.
class NumberRange {
public:
  // Any finite number.
  NumberRange() = default;
  static NumberRange Any() { return {}; }
  // `min` and up.
  static NumberRange From(double min);
  // Strictly above `min` (a rate, a duration that divides).
  static NumberRange Above(double min);
  // `min` to `max`, both included.
  static NumberRange Between(double min, double max);
  // Up to `max`, included.
  static NumberRange UpTo(double max);

  bool Contains(double v) const;
  // "from 0 up", "above 0", "from 0 to 1", "up to 5", or empty for any number.
  std::string Describe() const;

  // A number in its everyday form for messages: 0, 2.5, 1e+20.
  static std::string Shown(double v);

private:
  bool hasMin_ = false, hasMax_ = false, aboveMin_ = false;
  double min_ = 0.0, max_ = 0.0;
};
