/*
 * Turns parsed data into floats and points, checking the JSON's shape before any element is read
 * so that a refusal can name the form wanted; Points goes through Point, and Point through
 * Numbers.
 */
#include "platform/render/ArtValues.h"

#include <string>

std::vector<float> ArtValues::Numbers(const DataValue& v, size_t count, std::string_view shape, NumberRange range) {
  if (!v.Json().is_array() || v.Json().size() != count)
    v.Fail("expected " + std::string(shape) + ", not " + DataValue::Shown(v.Json()));
  return v.Array().Floats(range);
}

Vec2 ArtValues::Point(const DataValue& v) {
  const std::vector<float> p = Numbers(v, 2, "[x, y]", NumberRange::Between(-kFar, kFar));
  return {p[0], p[1]};
}

Vec2 ArtValues::PointOr(DataObject& obj, std::string_view key, Vec2 fallback) {
  std::optional<DataValue> v = obj.Find(key);
  // Only an absent key gives the fallback: a value that is present but malformed still goes to
  // Point and is refused.
  return v ? Point(*v) : fallback;
}

std::vector<Vec2> ArtValues::Points(const DataValue& v, size_t atLeast) {
  if (!v.Json().is_array()) v.Fail("expected a list of [x, y] points, not " + DataValue::Shown(v.Json()));
  const DataArray list = v.Array();
  if (list.size() < atLeast) v.Fail("expected at least " + std::to_string(atLeast) + " points");
  std::vector<Vec2> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) out.push_back(Point(list.At(i)));
  return out;
}
