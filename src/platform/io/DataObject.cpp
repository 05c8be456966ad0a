/*
 * Reads the fields of one JSON object by key, notes each one taken, and can then refuse the rest.
 * The typed readers reach Take() through Find() or Peek(), which records the field, and leave the
 * check of its kind and range to DataValue or DataArray. NoOtherKeys() compares the object with
 * that record, so it belongs after the last read and any Allow(). A nested object comes back as a
 * reader with a record of its own.
 */
#include "platform/io/DataObject.h"

#include <algorithm>

namespace {
const char* TextExpectation(EmptyText empty) { return empty == EmptyText::Refused ? "a non-empty text" : "a text"; }
}  // namespace

DataObject::DataObject(const DataValue& value) : self_(value) {
  if (!self_.Json().is_object()) self_.Fail("expected an object of fields, not " + DataValue::Shown(self_.Json()));
  read_.reserve(self_.Json().size());
}

const DataLocation& DataObject::Where() const {
  if (!where_) where_ = self_.Where();
  return *where_;
}

// Asking does not mark the field as read, so a field only tested here is still refused by
// NoOtherKeys().
bool DataObject::Has(std::string_view key) const { return Json().contains(key); }

std::vector<std::string> DataObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(Json().size());
  for (auto it = Json().begin(); it != Json().end(); ++it) keys.push_back(it.key());
  return keys;
}

const nlohmann::json* DataObject::Take(std::string_view key, const std::string** storedKey) {
  auto it = Json().find(key);
  if (it == Json().end()) return nullptr;
  // The address of the value inside the document serves as the field's identity, so the document
  // must not change while this object is in use.
  read_.push_back(&*it);
  *storedKey = &it.key();
  return &*it;
}

std::optional<DataValue> DataObject::Find(std::string_view key) {
  const std::string* stored = nullptr;
  const nlohmann::json* v = Take(key, &stored);
  if (!v) return std::nullopt;
  // The key is the document's own copy, since the caller's view may point at a temporary. Passing
  // Where() means the value need not ask this object for its place later.
  return DataValue(*v, Where(), std::string_view(*stored));
}

DataValue DataObject::Get(std::string_view key) {
  std::optional<DataValue> v = Find(key);
  if (!v) Fail(key, "missing");
  return *v;
}

// Passes `this` instead of a location, which spares building one for a plain read; the value must
// therefore not be kept beyond this object's life.
std::optional<DataValue> DataObject::Peek(std::string_view key) {
  const std::string* stored = nullptr;
  const nlohmann::json* v = Take(key, &stored);
  if (!v) return std::nullopt;
  return DataValue(*v, this, std::string_view(*stored));
}

DataValue DataObject::Require(std::string_view key, const std::string& expectation) {
  std::optional<DataValue> v = Peek(key);
  if (!v) Fail(key, "missing: expected " + expectation);
  return *v;
}

int DataObject::Int(std::string_view key, int min, int max) {
  std::optional<DataValue> v = Peek(key);
  // The expectation is put together only on failure; Require() would need the text ready on each
  // call.
  if (!v) Fail(key, "missing: expected " + DataValue::IntExpectation(min, max));
  return v->Int(min, max);
}

// The fallback is returned unchecked, so it may lie outside `min` to `max`. A field holding JSON
// null counts as present and does not get the fallback.
int DataObject::IntOr(std::string_view key, int fallback, int min, int max) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->Int(min, max) : fallback;
}

double DataObject::Double(std::string_view key, NumberRange range) {
  std::optional<DataValue> v = Peek(key);
  if (!v) Fail(key, "missing: expected " + DataValue::NumberExpectation(range));
  return v->Double(range);
}

double DataObject::DoubleOr(std::string_view key, double fallback, NumberRange range) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->Double(range) : fallback;
}

float DataObject::Float(std::string_view key, NumberRange range) {
  std::optional<DataValue> v = Peek(key);
  if (!v) Fail(key, "missing: expected " + DataValue::NumberExpectation(range));
  return v->Float(range);
}

float DataObject::FloatOr(std::string_view key, float fallback, NumberRange range) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->Float(range) : fallback;
}

bool DataObject::Bool(std::string_view key) { return Require(key, "true or false").Bool(); }

bool DataObject::BoolOr(std::string_view key, bool fallback) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->Bool() : fallback;
}

std::string DataObject::String(std::string_view key, EmptyText empty) {
  return Require(key, TextExpectation(empty)).String(empty);
}

std::string DataObject::StringOr(std::string_view key, const std::string& fallback, EmptyText empty) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->String(empty) : fallback;
}

Color DataObject::Colour(std::string_view key) {
  return Require(key, "a colour [r, g, b, a] with channels from 0 to 1").Colour();
}

Color DataObject::ColourOr(std::string_view key, Color fallback) {
  std::optional<DataValue> v = Peek(key);
  return v ? v->Colour() : fallback;
}

DataObject DataObject::Object(std::string_view key) {
  // Find() rather than Peek(), because the object returned outlives this call and needs a location
  // of its own.
  std::optional<DataValue> v = Find(key);
  if (!v) Fail(key, "missing: expected an object of fields");
  return v->Object();
}

DataArray DataObject::Array(std::string_view key, size_t minSize, size_t maxSize) {
  std::optional<DataValue> v = Find(key);
  if (!v) Fail(key, "missing: expected a list");
  return v->Array(minSize, maxSize);
}

// The temporary list lives until the end of the full expression, so the pointers its elements hold
// to it stay valid throughout Ints().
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
    if (auto it = Json().find(key); it != Json().end()) read_.push_back(&*it);
}

void DataObject::OnlyKeys(std::initializer_list<std::string_view> keys) const {
  for (auto it = Json().begin(); it != Json().end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) Fail("unknown field \"" + it.key() + "\"");
}

// Looks at this level only: a field read through Object() passes here, and its members are checked
// by calling this on the object returned.
void DataObject::NoOtherKeys() const {
  for (auto it = Json().begin(); it != Json().end(); ++it) {
    if (std::find(read_.begin(), read_.end(), &*it) != read_.end()) continue;
    Fail("unknown field \"" + it.key() + "\"");
  }
}
