#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/io/DataObject.h"
#include "platform/runtime/Vec2.h"

// The small shapes of value art recipes are made of: fixed-size lists of numbers, points and
// lists of points, each refused with what it should look like ("expected [x, y], not 3").
class ArtValues {
public:
  // Farther than any coordinate of ours: catches a typo without limiting real art.
  static constexpr double kFar = 100000.0;

  // Exactly `count` numbers within `range`; `shape` shows the expected form, "[x, y]".
  static std::vector<float> Numbers(const DataValue& v, size_t count, std::string_view shape, NumberRange range);
  static Vec2 Point(const DataValue& v);
  static Vec2 PointOr(DataObject& obj, std::string_view key, Vec2 fallback);
  // At least `atLeast` points.
  static std::vector<Vec2> Points(const DataValue& v, size_t atLeast);
};
