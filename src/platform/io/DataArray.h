#pragma once

#include <climits>
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/DataValue.h"

class DataObject;

// A list of a data file, with each element located: "_Arr_probabilty[2]". A list of records
// names each element as a record, "record 3 (\"Piano\")", so messages about its fields read
// like the author's view of the file.
class DataArray {
public:
  // Fails unless `value` is a list of `minSize` to `maxSize` elements.
  DataArray(const DataValue& value, size_t minSize = 0, size_t maxSize = SIZE_MAX);

  const nlohmann::json& Json() const { return self_.Json(); }
  const DataLocation& Where() const;
  [[noreturn]] void Fail(const std::string& what) const { Where().Fail(what); }

  size_t size() const { return Json().size(); }
  bool empty() const { return Json().empty(); }

  DataValue At(size_t i) const;
  // Element `i` as a record: its fields are reported below "record i", followed by the text
  // of its field `labelKey` in brackets when it has one.
  DataObject Record(size_t i, std::string_view labelKey = {}) const;

  std::vector<int> Ints(int min = INT_MIN, int max = INT_MAX) const;
  std::vector<double> Doubles(NumberRange range = {}) const;
  std::vector<float> Floats(NumberRange range = {}) const;
  std::vector<std::string> Strings(EmptyText empty = EmptyText::Allowed) const;
  std::vector<Color> Colours() const;

private:
  DataValue self_;
  // Spelt out on first need: most lists are read without a fault or a value taken out.
  mutable std::optional<DataLocation> where_;
};
