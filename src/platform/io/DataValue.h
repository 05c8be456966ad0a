#pragma once

#include <climits>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/DataLocation.h"
#include "platform/io/NumberRange.h"
#include "platform/runtime/Vec2.h"

class DataArray;
class DataObject;

// Whether a text field may be "".
enum class EmptyText { Allowed, Refused };

// One value of a data file and where it sits. The typed reads check the kind and the range and
// throw DataError naming the place and what was expected:
//   data/rooms/room0.json: FeverGauge._Int_MaxGauge: expected a whole number from 1 up, not 0
// A value refers to JSON it does not own: it must not outlive the document it came from.
class DataValue {
public:
  DataValue(const nlohmann::json& json, DataLocation where);

  const nlohmann::json& Json() const { return *json_; }
  const DataLocation& Where() const { return where_; }
  [[noreturn]] void Fail(const std::string& what) const { where_.Fail(what); }

  // A whole number (2 or 2.0) from `min` to `max`.
  int Int(int min = INT_MIN, int max = INT_MAX) const;
  // A finite number within `range`.
  double Double(NumberRange range = {}) const;
  // The same, also within what a float holds.
  float Float(NumberRange range = {}) const;
  bool Bool() const;
  std::string String(EmptyText empty = EmptyText::Allowed) const;
  // [r, g, b, a], each channel from 0 to 1.
  Color Colour() const;
  DataObject Object() const;
  // A list of `minSize` to `maxSize` elements.
  DataArray Array(size_t minSize = 0, size_t maxSize = SIZE_MAX) const;

  // The value as written, cut short to sit in a one-line message.
  static std::string Shown(const nlohmann::json& json);
  // "a whole number from 0 up" and the like, for messages about missing fields.
  static std::string IntExpectation(int min, int max);
  static std::string NumberExpectation(NumberRange range);

private:
  const nlohmann::json* json_;
  DataLocation where_;
};
