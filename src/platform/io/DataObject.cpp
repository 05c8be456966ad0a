#include "platform/io/DataObject.h"

#include <algorithm>

namespace {
const char* TextExpectation(EmptyText empty) { return empty == EmptyText::Refused ? "a non-empty text" : "a text"; }
}  // namespace

DataObject::DataObject(const DataValue& value) : json_(&value.Json()), where_(value.Where()) {
  if (!json_->is_object()) Fail("expected an object of fields, not " + DataValue::Shown(*json_));
}

bool DataObject::Has(std::string_view key) const { return json_->contains(key); }

std::vector<std::string> DataObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(json_->size());
  for (auto it = json_->begin(); it != json_->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::optional<DataValue> DataObject::Find(std::string_view key) {
  auto it = json_->find(key);
  if (it == json_->end()) return std::nullopt;
  read_.push_back(&*it);
  return DataValue(*it, where_.Field(key));
}

DataValue DataObject::Get(std::string_view key) {
  std::optional<DataValue> v = Find(key);
  if (!v) Fail(key, "missing");
  return *v;
}

DataValue DataObject::Require(std::string_view key, const std::string& expectation) {
  std::optional<DataValue> v = Find(key);
  if (!v) Fail(key, "missing: expected " + expectation);
  return *v;
}

int DataObject::Int(std::string_view key, int min, int max) {
  return Require(key, DataValue::IntExpectation(min, max)).Int(min, max);
}

int DataObject::IntOr(std::string_view key, int fallback, int min, int max) {
  std::optional<DataValue> v = Find(key);
  return v ? v->Int(min, max) : fallback;
}

double DataObject::Double(std::string_view key, NumberRange range) {
  return Require(key, DataValue::NumberExpectation(range)).Double(range);
}

double DataObject::DoubleOr(std::string_view key, double fallback, NumberRange range) {
  std::optional<DataValue> v = Find(key);
  return v ? v->Double(range) : fallback;
}

float DataObject::Float(std::string_view key, NumberRange range) {
  return Require(key, DataValue::NumberExpectation(range)).Float(range);
}

float DataObject::FloatOr(std::string_view key, float fallback, NumberRange range) {
  std::optional<DataValue> v = Find(key);
  return v ? v->Float(range) : fallback;
}

bool DataObject::Bool(std::string_view key) { return Require(key, "true or false").Bool(); }

bool DataObject::BoolOr(std::string_view key, bool fallback) {
  std::optional<DataValue> v = Find(key);
  return v ? v->Bool() : fallback;
}

std::string DataObject::String(std::string_view key, EmptyText empty) {
  return Require(key, TextExpectation(empty)).String(empty);
}

std::string DataObject::StringOr(std::string_view key, const std::string& fallback, EmptyText empty) {
  std::optional<DataValue> v = Find(key);
  return v ? v->String(empty) : fallback;
}

Color DataObject::Colour(std::string_view key) {
  return Require(key, "a colour [r, g, b, a] with channels from 0 to 1").Colour();
}

Color DataObject::ColourOr(std::string_view key, Color fallback) {
  std::optional<DataValue> v = Find(key);
  return v ? v->Colour() : fallback;
}

DataObject DataObject::Object(std::string_view key) { return Require(key, "an object of fields").Object(); }

DataArray DataObject::Array(std::string_view key, size_t minSize, size_t maxSize) {
  return Require(key, "a list").Array(minSize, maxSize);
}

std::vector<int> DataObject::IntArray(std::string_view key, int min, int max) { return Array(key).Ints(min, max); }

std::vector<double> DataObject::DoubleArray(std::string_view key, NumberRange range) {
  return Array(key).Doubles(range);
}

std::vector<float> DataObject::FloatArray(std::string_view key, NumberRange range) { return Array(key).Floats(range); }

std::vector<std::string> DataObject::StringArray(std::string_view key, EmptyText empty) {
  return Array(key).Strings(empty);
}

std::vector<Color> DataObject::ColourArray(std::string_view key) { return Array(key).Colours(); }

void DataObject::Allow(std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys)
    if (auto it = json_->find(key); it != json_->end()) read_.push_back(&*it);
}

void DataObject::OnlyKeys(std::initializer_list<std::string_view> keys) const {
  for (auto it = json_->begin(); it != json_->end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) Fail("unknown field \"" + it.key() + "\"");
}

void DataObject::NoOtherKeys() const {
  for (auto it = json_->begin(); it != json_->end(); ++it) {
    if (std::find(read_.begin(), read_.end(), &*it) != read_.end()) continue;
    Fail("unknown field \"" + it.key() + "\"");
  }
}
