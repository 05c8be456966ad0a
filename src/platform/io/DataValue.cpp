/*
 * Turns one JSON value into a typed C++ value, or throws with its place and what was expected. A
 * typed read tests the kind, then the range, and only then converts; a mismatch goes to Fail,
 * which has Where build the place. Until then the place is just a parent location, or a pointer to
 * the owning object or list, plus one key or index.
 */
#include "platform/io/DataValue.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/io/DataArray.h"
#include "platform/io/DataObject.h"

DataValue::DataValue(const nlohmann::json& json, DataLocation where) : json_(&json), base_(std::move(where)) {}

DataValue::DataValue(const nlohmann::json& json, DataLocation parent, std::string_view key)
    : json_(&json), base_(std::move(parent)), step_(Step::Field), key_(key) {}

DataValue::DataValue(const nlohmann::json& json, DataLocation parent, size_t index)
    : json_(&json), base_(std::move(parent)), step_(Step::Index), index_(index) {}

// Keeps only the owner's address and leaves base_ empty, so the value must not outlast that
// object, nor the characters behind `key`.
DataValue::DataValue(const nlohmann::json& json, const DataObject* owner, std::string_view key)
    : json_(&json), step_(Step::Field), key_(key), ownerObject_(owner) {}

DataValue::DataValue(const nlohmann::json& json, const DataArray* owner, size_t index)
    : json_(&json), step_(Step::Index), index_(index), ownerArray_(owner) {}

DataLocation DataValue::Where() const {
  // Owned values have nothing in base_, so the owners are asked before step_ is looked at;
  // otherwise the path would lose everything above the last key or index.
  if (ownerObject_) return ownerObject_->Where().Field(key_);
  if (ownerArray_) return ownerArray_->Where().Index(index_);
  switch (step_) {
    case Step::Field:
      return base_.Field(key_);
    case Step::Index:
      return base_.Index(index_);
    case Step::None:
      break;
  }
  return base_;
}

std::string DataValue::Shown(const nlohmann::json& json) {
  std::string s = json.dump();
  // A dump of 41 characters becomes 37 plus three dots, 40 in all; one of exactly 40 stays whole.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string DataValue::IntExpectation(int min, int max) {
  std::string e = "a whole number";
  // INT_MIN and INT_MAX mean no limit on that side: 1 with INT_MAX gives "a whole number from 1
  // up".
  if (min != INT_MIN && max != INT_MAX) return e + " from " + std::to_string(min) + " to " + std::to_string(max);
  if (min != INT_MIN) return e + " from " + std::to_string(min) + " up";
  if (max != INT_MAX) return e + " up to " + std::to_string(max);
  return e;
}

std::string DataValue::NumberExpectation(NumberRange range) {
  const std::string r = range.Describe();
  return r.empty() ? "a number" : "a number " + r;
}

int DataValue::Int(int min, int max) const {
  const nlohmann::json& v = *json_;
  const auto fail = [&] { Fail("expected " + IntExpectation(min, max) + ", not " + Shown(v)); };
  // is_number_integer is true for unsigned numbers too, so they are taken first: read as long
  // long, 2^63 and up would turn negative.
  if (v.is_number_unsigned()) {
    const unsigned long long n = v.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(max)) fail();
    if (static_cast<long long>(n) < min) fail();
    return static_cast<int>(n);
  }
  if (v.is_number_integer()) {
    const long long n = v.get<long long>();
    if (n < min || n > max) fail();
    return static_cast<int>(n);
  }
  // 2.0 is as whole as 2; 2.5 and 1e20 are not ints.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The limits are tested before the cast, because converting a double outside int's range is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < min || d > max) fail();
    return static_cast<int>(d);
  }
  fail();
  return 0;
}

double DataValue::Double(NumberRange range) const {
  const nlohmann::json& v = *json_;
  // The kind is tested first, since get<double> on a text or a list throws the library's own
  // error, which lacks the place.
  if (!v.is_number() || !range.Contains(v.get<double>()))
    Fail("expected " + NumberExpectation(range) + ", not " + Shown(v));
  return v.get<double>();
}

float DataValue::Float(NumberRange range) const {
  const double d = Double(range);
  // 1e39 is a finite double and passes an open range, yet it exceeds FLT_MAX, about 3.4e38.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) Fail("expected a number that fits a float, not " + Shown(*json_));
  return static_cast<float>(d);
}

bool DataValue::Bool() const {
  if (!json_->is_boolean()) Fail("expected true or false, not " + Shown(*json_));
  return json_->get<bool>();
}

std::string DataValue::String(EmptyText empty) const {
  if (!json_->is_string()) Fail(std::string(empty == EmptyText::Refused ? "expected a non-empty text" : "expected a text") +
                                ", not " + Shown(*json_));
  const std::string& s = json_->get_ref<const std::string&>();
  if (empty == EmptyText::Refused && s.empty()) Fail("expected a non-empty text, not \"\"");
  return s;
}

Color DataValue::Colour() const {
  const nlohmann::json& v = *json_;
  const auto fail = [&] { Fail("expected a colour [r, g, b, a] with channels from 0 to 1, not " + Shown(v)); };
  // The size must be settled before v[i], which does not check bounds on a const list. Three
  // channels without alpha are refused too.
  if (!v.is_array() || v.size() != 4) fail();
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) fail();
    const double d = v[i].get<double>();
    if (!(d >= 0.0 && d <= 1.0)) fail();
    c[i] = static_cast<float>(d);
  }
  return Color{c[0], c[1], c[2], c[3]};
}

DataObject DataValue::Object() const { return DataObject(*this); }

DataArray DataValue::Array(size_t minSize, size_t maxSize) const { return DataArray(*this, minSize, maxSize); }
