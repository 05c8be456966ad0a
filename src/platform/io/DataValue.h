#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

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
//
// Its place is spelt out only when asked for (a fault, or a value read below it): reading every
// field of every sprite would otherwise build a location for each.
class DataValue {
public:
  // The value at `where`.
  DataValue(const nlohmann::json& json, DataLocation where);
  // Member `key` of the object at `parent`; `key` must live as long as the value (a key of the
  // document itself, or a literal).
  DataValue(const nlohmann::json& json, DataLocation parent, std::string_view key);
  // Element `index` of the list at `parent`.
  DataValue(const nlohmann::json& json, DataLocation parent, size_t index);

  const nlohmann::json& Json() const { return *json_; }
  DataLocation Where() const;
  [[noreturn]] void Fail(const std::string& what) const { Where().Fail(what); }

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
  friend class DataArray;
  friend class DataObject;
  // A value read and dropped within one call of the object or list it belongs to: it points at
  // its owner instead of holding a place of its own, which costs nothing unless it fails.
  DataValue(const nlohmann::json& json, const DataObject* owner, std::string_view key);
  DataValue(const nlohmann::json& json, const DataArray* owner, size_t index);

  enum class Step : unsigned char { None, Field, Index };
  const nlohmann::json* json_;
  DataLocation base_;
  Step step_ = Step::None;
  std::string_view key_;
  size_t index_ = 0;
  const DataObject* ownerObject_ = nullptr;
  const DataArray* ownerArray_ = nullptr;
};
