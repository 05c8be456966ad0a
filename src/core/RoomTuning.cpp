#include "core/RoomTuning.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
using JsonValue = nlohmann::json;

std::string Shown(const JsonValue& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// The highest background index a room shows: rooms 0 and 1 fold the top classes together.
int LastBackGround(int room) { return room == 0 ? 5 : (room == 1 ? 6 : 7); }

std::string Path(std::string_view section, std::string_view field) {
  return std::string(section) + (field.empty() ? "" : "." + std::string(field));
}
}  // namespace

RoomTuning RoomTuning::Load(const std::filesystem::path& dataRoot, int room) {
  RoomTuning t;
  const std::string file = "room" + std::to_string(room) + ".json";
  t.label_ = "data/rooms/" + file;
  const std::filesystem::path path = dataRoot / "rooms" / file;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(t.label_ + ": cannot open " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    t.json_ = JsonValue::parse(text.str());
  } catch (const JsonValue::parse_error& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    throw std::runtime_error(t.label_ + ": not valid JSON: " + what);
  }
  if (!t.json_.is_object())
    throw std::runtime_error(t.label_ + ": expected an object of sections, not " + Shown(t.json_));

  t._Int_SceneNum = t.Int("GameManager", "_Int_SceneNum");
  if (t._Int_SceneNum != room)
    t.Fail("GameManager", "_Int_SceneNum",
           "must be this room's number " + std::to_string(room) + ", not " + std::to_string(t._Int_SceneNum));
  t._Int_TaxRate = t.Int("GameManager", "_Int_TaxRate");
  if (t._Int_TaxRate < 0 || t._Int_TaxRate > 100)
    t.Fail("GameManager", "_Int_TaxRate", "must be a percentage from 0 to 100, not " + std::to_string(t._Int_TaxRate));
  t._Int_MAXLeaderboradCount = t.Int("GameManager", "_Int_MAXLeaderboradCount");
  if (t._Int_MAXLeaderboradCount < 1)
    t.Fail("GameManager", "_Int_MAXLeaderboradCount",
           "must be at least 1, not " + std::to_string(t._Int_MAXLeaderboradCount));
  t._Color_Cover = t.Colour("GameManager", "_Color_Cover");
  // A see-through cover would make the room fades invisible.
  if (t._Color_Cover.a != 1.0f) t.Fail("GameManager", "_Color_Cover", "the fade cover must be opaque (alpha 1)");
  t._Str_BackGroundPath = t.String("BackGround", "_Str_Path");
  if (t._Str_BackGroundPath.empty()) t.Fail("BackGround", "_Str_Path", "must not be empty");
  return t;
}

std::vector<std::string> RoomTuning::BackGroundSpriteNames() const {
  std::vector<std::string> names;
  for (int i = 0; i <= LastBackGround(_Int_SceneNum); ++i) names.push_back(_Str_BackGroundPath + std::to_string(i));
  names.push_back(_Str_BackGroundPath + "0_KR");
  return names;
}

void RoomTuning::Fail(std::string_view section, std::string_view field, const std::string& what) const {
  throw std::runtime_error(label_ + ": " + Path(section, field) + ": " + what);
}

bool RoomTuning::HasSection(std::string_view name) const {
  auto it = json_.find(name);
  return it != json_.end() && it->is_object();
}

bool RoomTuning::Has(std::string_view section, std::string_view field) const {
  return HasSection(section) && json_.find(section)->contains(field);
}

const nlohmann::json& RoomTuning::Section(std::string_view name) const {
  auto it = json_.find(name);
  if (it == json_.end()) Fail(name, "", "missing section");
  if (!it->is_object()) Fail(name, "", "expected an object of fields, not " + Shown(*it));
  return *it;
}

const nlohmann::json& RoomTuning::Field(std::string_view section, std::string_view field) const {
  const nlohmann::json& s = Section(section);
  auto it = s.find(field);
  if (it == s.end()) Fail(section, field, "missing");
  return *it;
}

int RoomTuning::Int(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = Field(section, field);
  if (!v.is_number_integer()) Fail(section, field, "expected a whole number, not " + Shown(v));
  if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                             : (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))
    Fail(section, field, "does not fit in 32 bits: " + Shown(v));
  return v.get<int>();
}

double RoomTuning::Double(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = Field(section, field);
  if (!v.is_number()) Fail(section, field, "expected a number, not " + Shown(v));
  return v.get<double>();
}

float RoomTuning::Float(std::string_view section, std::string_view field) const {
  return static_cast<float>(Double(section, field));
}

bool RoomTuning::Bool(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = Field(section, field);
  if (!v.is_boolean()) Fail(section, field, "expected true or false, not " + Shown(v));
  return v.get<bool>();
}

std::string RoomTuning::String(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = Field(section, field);
  if (!v.is_string()) Fail(section, field, "expected a text, not " + Shown(v));
  return v.get<std::string>();
}

namespace {
// Reads [r, g, b, a]; `fail` reports with the right field name.
template <class FailFn>
Color ReadColour(const nlohmann::json& v, FailFn fail) {
  if (!v.is_array() || v.size() != 4) fail("expected a colour [r, g, b, a], not " + Shown(v));
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number() || !(v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0))
      fail("colour channels are numbers from 0 to 1, not " + Shown(v[i]));
    c[i] = v[i].get<float>();
  }
  return Color{c[0], c[1], c[2], c[3]};
}

const nlohmann::json& ArrayField(const RoomTuning& t, std::string_view section, std::string_view field) {
  const nlohmann::json& v = t.Field(section, field);
  if (!v.is_array()) t.Fail(section, field, "expected a list, not " + Shown(v));
  return v;
}

std::string ElementName(std::string_view field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }
}  // namespace

Color RoomTuning::Colour(std::string_view section, std::string_view field) const {
  return ReadColour(Field(section, field), [&](const std::string& what) { Fail(section, field, what); });
}

std::vector<int> RoomTuning::IntArray(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = ArrayField(*this, section, field);
  std::vector<int> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number_integer() || v[i].get<long long>() < INT_MIN || v[i].get<long long>() > INT_MAX)
      Fail(section, ElementName(field, i), "expected a whole number, not " + Shown(v[i]));
    out.push_back(v[i].get<int>());
  }
  return out;
}

std::vector<float> RoomTuning::FloatArray(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = ArrayField(*this, section, field);
  std::vector<float> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(section, ElementName(field, i), "expected a number, not " + Shown(v[i]));
    out.push_back(v[i].get<float>());
  }
  return out;
}

std::vector<std::string> RoomTuning::StringArray(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = ArrayField(*this, section, field);
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string()) Fail(section, ElementName(field, i), "expected a text, not " + Shown(v[i]));
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

std::vector<Color> RoomTuning::ColourArray(std::string_view section, std::string_view field) const {
  const nlohmann::json& v = ArrayField(*this, section, field);
  std::vector<Color> out;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string name = ElementName(field, i);
    out.push_back(ReadColour(v[i], [&](const std::string& what) { Fail(section, name, what); }));
  }
  return out;
}
