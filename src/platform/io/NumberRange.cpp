/*
 * Builds a range from flags and limits, tests numbers against it and words it for messages. A
 * limit counts only when its flag is set, so the 0.0 defaults restrict nothing.
 */
#include "platform/io/NumberRange.h"

#include <cmath>
#include <sstream>

NumberRange NumberRange::From(double min) {
  NumberRange r;
  r.hasMin_ = true;
  r.min_ = min;
  return r;
}

NumberRange NumberRange::Above(double min) {
  NumberRange r = From(min);
  r.aboveMin_ = true;
  return r;
}

NumberRange NumberRange::Between(double min, double max) {
  NumberRange r = From(min);
  r.hasMax_ = true;
  r.max_ = max;
  return r;
}

NumberRange NumberRange::UpTo(double max) {
  NumberRange r;
  r.hasMax_ = true;
  r.max_ = max;
  return r;
}

bool NumberRange::Contains(double v) const {
  // Without this a NaN would pass From(0), as v < min_ is false for it.
  if (!std::isfinite(v)) return false;
  if (hasMin_ && (aboveMin_ ? !(v > min_) : v < min_)) return false;
  if (hasMax_ && v > max_) return false;
  return true;
}

std::string NumberRange::Describe() const {
  if (hasMin_ && aboveMin_) return "above " + Shown(min_) + (hasMax_ ? " up to " + Shown(max_) : "");
  if (hasMin_ && hasMax_) return "from " + Shown(min_) + " to " + Shown(max_);
  if (hasMin_) return "from " + Shown(min_) + " up";
  if (hasMax_) return "up to " + Shown(max_);
  return {};
}

std::string NumberRange::Shown(double v) {
  std::ostringstream os;
  // The stream keeps six significant digits by default: 1234567 shows as 1.23457e+06.
  os << v;
  return os.str();
}
