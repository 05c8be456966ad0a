#pragma once

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/DataArray.h"
#include "platform/io/DataValue.h"

// An object of a data file read field by field. Each read checks the field's kind and range;
// a required field that is absent fails with "missing" and what was expected. The object
// remembers which fields were read, so that NoOtherKeys() can refuse the rest: a misspelt field
// ("_Int_Pirce") would otherwise be skipped and its default quietly used.
class DataObject {
public:
  // Fails unless `value` is an object.
  explicit DataObject(const DataValue& value);

  const nlohmann::json& Json() const { return self_.Json(); }
  const DataLocation& Where() const;
  [[noreturn]] void Fail(const std::string& what) const { Where().Fail(what); }
  // Fails at the field `key` of this object, present or not.
  [[noreturn]] void Fail(std::string_view key, const std::string& what) const { Where().Field(key).Fail(what); }

  bool Has(std::string_view key) const;
  // The keys as written, in the file's order of sorting.
  std::vector<std::string> Keys() const;

  // The field `key`; fails when it is absent.
  DataValue Get(std::string_view key);
  // The field `key`, or nothing when it is absent.
  std::optional<DataValue> Find(std::string_view key);

  int Int(std::string_view key, int min = INT_MIN, int max = INT_MAX);
  int IntOr(std::string_view key, int fallback, int min = INT_MIN, int max = INT_MAX);
  double Double(std::string_view key, NumberRange range = {});
  double DoubleOr(std::string_view key, double fallback, NumberRange range = {});
  float Float(std::string_view key, NumberRange range = {});
  float FloatOr(std::string_view key, float fallback, NumberRange range = {});
  bool Bool(std::string_view key);
  bool BoolOr(std::string_view key, bool fallback);
  std::string String(std::string_view key, EmptyText empty = EmptyText::Allowed);
  std::string StringOr(std::string_view key, const std::string& fallback, EmptyText empty = EmptyText::Allowed);
  Color Colour(std::string_view key);
  Color ColourOr(std::string_view key, Color fallback);
  DataObject Object(std::string_view key);
  DataArray Array(std::string_view key, size_t minSize = 0, size_t maxSize = SIZE_MAX);

  std::vector<int> IntArray(std::string_view key, int min = INT_MIN, int max = INT_MAX);
  std::vector<double> DoubleArray(std::string_view key, NumberRange range = {});
  std::vector<float> FloatArray(std::string_view key, NumberRange range = {});
  std::vector<std::string> StringArray(std::string_view key, EmptyText empty = EmptyText::Allowed);
  std::vector<Color> ColourArray(std::string_view key);

  // Fields that are for the authors' notes ("about", "comment"): allowed, never read.
  void Allow(std::initializer_list<std::string_view> keys);
  // Refuses at once any field not in `keys`, before the others are read: a misspelt "lenght"
  // is then reported as unknown rather than as the "length" it was meant to be going missing.
  void OnlyKeys(std::initializer_list<std::string_view> keys) const;
  // Refuses the first field nothing read or allowed: `unknown field "_Int_Pirce"`.
  void NoOtherKeys() const;

private:
  // The field, marked as read, and the document's own copy of its key; null when absent.
  const nlohmann::json* Take(std::string_view key, const std::string** storedKey);
  // The field for a read that ends within this call (it asks this object for its place).
  std::optional<DataValue> Peek(std::string_view key);
  // The same; fails "missing: expected <expectation>" when absent.
  DataValue Require(std::string_view key, const std::string& expectation);

  DataValue self_;
  // Spelt out on first need: most objects are read without a fault or a value taken out.
  mutable std::optional<DataLocation> where_;
  std::vector<const nlohmann::json*> read_;
};
