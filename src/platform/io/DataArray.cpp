/*
 * Reads a JSON list whose kind and length are checked once, on construction, and hands out its
 * elements with their place in the file. At() and Record() build a full location for the element
 * they return. The bulk readers use each element up within the call, so they pass a pointer to
 * this list instead and leave the location unbuilt unless it is needed.
 */
#include "platform/io/DataArray.h"

#include "platform/io/DataObject.h"

namespace {
std::string Elements(size_t n) { return std::to_string(n) + (n == 1 ? " element" : " elements"); }

// Sizes 4 and 4 give "a list of 4 elements", 2 and 5 "a list of 2 to 5 elements", 1 and SIZE_MAX
// "a list of at least 1 element".
std::string ListExpectation(size_t minSize, size_t maxSize) {
  if (minSize == maxSize) return "a list of " + Elements(minSize);
  if (maxSize != SIZE_MAX) return "a list of " + std::to_string(minSize) + " to " + Elements(maxSize);
  if (minSize > 0) return "a list of at least " + Elements(minSize);
  return "a list";
}
}  // namespace

DataArray::DataArray(const DataValue& value, size_t minSize, size_t maxSize) : self_(value) {
  const nlohmann::json& j = self_.Json();
  // The kind is checked before the length because size() also answers for other JSON kinds: an
  // object with three fields has size 3.
  if (!j.is_array()) self_.Fail("expected " + ListExpectation(minSize, maxSize) + ", not " + DataValue::Shown(j));
  if (j.size() < minSize || j.size() > maxSize)
    self_.Fail("expected " + ListExpectation(minSize, maxSize) + ", not " + Elements(j.size()));
}

const DataLocation& DataArray::Where() const {
  if (!where_) where_ = self_.Where();
  return *where_;
}

// `i` must be below size(): indexing a const JSON list past its end is undefined.
DataValue DataArray::At(size_t i) const { return DataValue(Json()[i], Where(), i); }

DataObject DataArray::Record(size_t i, std::string_view labelKey) const {
  const nlohmann::json& element = Json()[i];
  std::string heading = "record " + std::to_string(i);
  // An element that is no object keeps the plain "record 3" heading, and DataObject's constructor
  // then refuses it under that name.
  if (!labelKey.empty() && element.is_object()) {
    auto label = element.find(labelKey);
    if (label != element.end() && label->is_string() && !label->get_ref<const std::string&>().empty())
      heading += " (\"" + label->get<std::string>() + "\")";
  }
  return DataObject(DataValue(element, Where().Part(std::move(heading))));
}

std::vector<int> DataArray::Ints(int min, int max) const {
  std::vector<int> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(DataValue(Json()[i], this, i).Int(min, max));
  return out;
}

std::vector<double> DataArray::Doubles(NumberRange range) const {
  std::vector<double> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(DataValue(Json()[i], this, i).Double(range));
  return out;
}

std::vector<float> DataArray::Floats(NumberRange range) const {
  std::vector<float> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(DataValue(Json()[i], this, i).Float(range));
  return out;
}

std::vector<std::string> DataArray::Strings(EmptyText empty) const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(DataValue(Json()[i], this, i).String(empty));
  return out;
}

std::vector<Color> DataArray::Colours() const {
  std::vector<Color> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(DataValue(Json()[i], this, i).Colour());
  return out;
}
