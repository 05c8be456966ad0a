#include "platform/anim/AnimatorControllerReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

using nlohmann::json;

namespace {

// Key and event times that sit on the end of a state may come out of a sum of frame times.
constexpr double kTimeSlack = 1e-6;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// Reads one controller file, remembering its name for the messages.
class Fields {
public:
  explicit Fields(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    std::string line(source_);
    if (!field.empty()) line += ": " + field;
    line += ": " + problem;
    throw std::runtime_error(line);
  }

  const json& Object(const json& j, const std::string& field) const {
    if (!j.is_object()) Fail(field, std::string("must be an object, not ") + j.type_name());
    return j;
  }

  // Rejects any key not in `allowed`; "comment" is always allowed, for the authors' notes.
  void OnlyKeys(const json& j, const std::string& field, std::initializer_list<std::string_view> allowed) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "comment") continue;
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(Join(field, key), "unknown field");
    }
  }

  static std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : field + "." + std::string(key);
  }
  static std::string Index(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

  const json* Find(const json& j, std::string_view key) const {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  const json& Require(const json& j, const std::string& field, std::string_view key) const {
    const json* v = Find(j, key);
    if (!v) Fail(Join(field, key), "missing");
    return *v;
  }

  std::string String(const json& v, const std::string& field) const {
    if (!v.is_string()) Fail(field, std::string("must be a string, not ") + v.type_name());
    return v.get<std::string>();
  }
  double Real(const json& v, const std::string& field) const {
    if (!v.is_number()) Fail(field, std::string("must be a number, not ") + v.type_name());
    return v.get<double>();
  }
  int Integer(const json& v, const std::string& field) const {
    if (!v.is_number_integer()) Fail(field, std::string("must be an integer, not ") + v.type_name());
    const auto n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) Fail(field, "is out of range");
    return static_cast<int>(n);
  }
  bool Bool(const json& v, const std::string& field) const {
    if (!v.is_boolean()) Fail(field, std::string("must be true or false, not ") + v.type_name());
    return v.get<bool>();
  }
  const json& Array(const json& v, const std::string& field) const {
    if (!v.is_array()) Fail(field, std::string("must be an array, not ") + v.type_name());
    return v;
  }

  double OptionalReal(const json& j, const std::string& field, std::string_view key, double fallback) const {
    const json* v = Find(j, key);
    return v ? Real(*v, Join(field, key)) : fallback;
  }
  bool OptionalBool(const json& j, const std::string& field, std::string_view key, bool fallback) const {
    const json* v = Find(j, key);
    return v ? Bool(*v, Join(field, key)) : fallback;
  }

private:
  std::string_view source_;
};

constexpr std::pair<std::string_view, AnimatedProperty> kPropertyNames[] = {
    {"scale", AnimatedProperty::Scale},       {"alpha", AnimatedProperty::Alpha},
    {"color", AnimatedProperty::Color},       {"anchoredPosition", AnimatedProperty::AnchoredPosition},
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"active", AnimatedProperty::Active},     {"sprite", AnimatedProperty::Sprite}};

AnimatedProperty PropertyNamed(const Fields& f, const std::string& field, const std::string& name) {
  for (const auto& [n, p] : kPropertyNames)
    if (n == name) return p;
  f.Fail(field, "unknown track property " + Quoted(name));
}

}  // namespace

class AnimatorControllerReader::Walker {
public:
  Walker(std::string_view source, AnimatorController& out) : f_(source), out_(out) {}

  void ReadRoot(const json& root) {
    f_.Object(root, "");
    f_.OnlyKeys(root, "", {"parameters", "defaultState", "states", "transitions"});
    if (const json* params = f_.Find(root, "parameters")) {
      f_.Array(*params, "parameters");
      for (size_t i = 0; i < params->size(); ++i) ReadParameter((*params)[i], Fields::Index("parameters", i));
    }
    const json& states = f_.Array(f_.Require(root, "", "states"), "states");
    if (states.empty()) f_.Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], Fields::Index("states", i));
    out_.defaultState_ = 0;
    if (const json* d = f_.Find(root, "defaultState")) {
      const std::string name = f_.String(*d, "defaultState");
      out_.defaultState_ = out_.FindState(name);
      if (out_.defaultState_ < 0) f_.Fail("defaultState", "unknown state " + Quoted(name));
    }
    if (const json* transitions = f_.Find(root, "transitions")) {
      f_.Array(*transitions, "transitions");
      for (size_t i = 0; i < transitions->size(); ++i)
        ReadTransition((*transitions)[i], Fields::Index("transitions", i));
    }
  }

private:
  void ReadParameter(const json& j, const std::string& field) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"name", "kind", "default"});
    AnimatorParameter p;
    p.name = f_.String(f_.Require(j, field, "name"), Fields::Join(field, "name"));
    if (p.name.empty()) f_.Fail(Fields::Join(field, "name"), "is empty");
    if (out_.FindParameter(p.name) >= 0) f_.Fail(Fields::Join(field, "name"), "parameter " + Quoted(p.name) + " is declared twice");
    const std::string kindField = Fields::Join(field, "kind");
    const std::string kind = f_.String(f_.Require(j, field, "kind"), kindField);
    if (kind == "int")
      p.kind = AnimatorParameter::Kind::Int;
    else if (kind == "bool")
      p.kind = AnimatorParameter::Kind::Bool;
    else if (kind == "trigger")
      p.kind = AnimatorParameter::Kind::Trigger;
    else
      f_.Fail(kindField, "unknown parameter kind " + Quoted(kind) + " (int, bool or trigger)");
    if (const json* d = f_.Find(j, "default")) {
      const std::string defField = Fields::Join(field, "default");
      p.defaultValue = p.kind == AnimatorParameter::Kind::Int ? f_.Integer(*d, defField) : (f_.Bool(*d, defField) ? 1 : 0);
    }
    out_.parameters_.push_back(std::move(p));
  }

  void ReadState(const json& j, const std::string& field) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"name", "length", "loop", "speed", "tracks", "events"});
    AnimatorState s;
    const std::string nameField = Fields::Join(field, "name");
    s.name = f_.String(f_.Require(j, field, "name"), nameField);
    if (s.name.empty()) f_.Fail(nameField, "is empty");
    if (s.name == "any") f_.Fail(nameField, "\"any\" stands for any state in transitions and cannot name a state");
    if (out_.FindState(s.name) >= 0) f_.Fail(nameField, "state " + Quoted(s.name) + " is declared twice");
    const std::string lengthField = Fields::Join(field, "length");
    const double length = f_.Real(f_.Require(j, field, "length"), lengthField);
    if (!(length > 0.0)) f_.Fail(lengthField, "must be above 0");
    s.length = static_cast<float>(length);
    s.loop = f_.OptionalBool(j, field, "loop", false);
    const double speed = f_.OptionalReal(j, field, "speed", 1.0);
    if (speed < 0.0) f_.Fail(Fields::Join(field, "speed"), "must not be negative");
    s.speed = static_cast<float>(speed);
    if (const json* tracks = f_.Find(j, "tracks")) {
      const std::string tracksField = Fields::Join(field, "tracks");
      f_.Array(*tracks, tracksField);
      for (size_t i = 0; i < tracks->size(); ++i) ReadTrack((*tracks)[i], Fields::Index(tracksField, i), s);
    }
    if (const json* events = f_.Find(j, "events")) {
      const std::string eventsField = Fields::Join(field, "events");
      f_.Array(*events, eventsField);
      for (size_t i = 0; i < events->size(); ++i) ReadEvent((*events)[i], Fields::Index(eventsField, i), s);
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    out_.states_.push_back(std::move(s));
  }

  // A time within the state: 0 up to its length.
  float StateTime(const json& v, const std::string& field, const AnimatorState& s, const char* what) const {
    const double t = f_.Real(v, field);
    if (t < 0.0) f_.Fail(field, std::string(what) + " time " + Number(t) + " is negative");
    if (t > static_cast<double>(s.length) + kTimeSlack)
      f_.Fail(field, std::string(what) + " time " + Number(t) + " is beyond the state's length " +
                         Number(static_cast<double>(s.length)));
    return static_cast<float>(std::min(t, static_cast<double>(s.length)));
  }

  void ReadTrack(const json& j, const std::string& field, AnimatorState& s) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"path", "property", "interpolation", "keys", "sheet"});
    AnimationTrack t;
    if (const json* p = f_.Find(j, "path")) t.path = f_.String(*p, Fields::Join(field, "path"));
    const std::string propField = Fields::Join(field, "property");
    t.property = PropertyNamed(f_, propField, f_.String(f_.Require(j, field, "property"), propField));
    for (const AnimationTrack& other : s.tracks)
      if (other.path == t.path && other.property == t.property)
        f_.Fail(propField, "the state already has this track for path " + Quoted(t.path));
    t.step = AnimationTrack::AlwaysSteps(t.property);
    if (const json* interp = f_.Find(j, "interpolation")) {
      const std::string interpField = Fields::Join(field, "interpolation");
      const std::string mode = f_.String(*interp, interpField);
      if (mode == "step")
        t.step = true;
      else if (mode != "linear")
        f_.Fail(interpField, "unknown interpolation " + Quoted(mode) + " (linear or step)");
      else if (t.step)
        f_.Fail(interpField, "active and sprite tracks can only step");
    }
    const json* keys = f_.Find(j, "keys");
    const json* sheet = f_.Find(j, "sheet");
    if (keys && sheet) f_.Fail(field, "takes either keys or a sheet, not both");
    if (sheet) {
      ReadSheet(*sheet, Fields::Join(field, "sheet"), s, t);
    } else {
      const std::string keysField = Fields::Join(field, "keys");
      if (!keys) f_.Fail(keysField, "missing");
      f_.Array(*keys, keysField);
      if (keys->empty()) f_.Fail(keysField, "a track needs at least one key");
      for (size_t i = 0; i < keys->size(); ++i) ReadKey((*keys)[i], Fields::Index(keysField, i), s, t);
    }
    s.tracks.push_back(std::move(t));
  }

  void ReadKey(const json& j, const std::string& field, const AnimatorState& s, AnimationTrack& t) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"t", "v"});
    AnimationKey k;
    const std::string timeField = Fields::Join(field, "t");
    k.time = StateTime(f_.Require(j, field, "t"), timeField, s, "key");
    if (!t.keys.empty() && k.time <= t.keys.back().time) f_.Fail(timeField, "key times must increase");
    const std::string valueField = Fields::Join(field, "v");
    const json& v = f_.Require(j, field, "v");
    switch (t.property) {
      case AnimatedProperty::Active:
        k.value[0] = f_.Bool(v, valueField) ? 1.0f : 0.0f;
        break;
      case AnimatedProperty::Sprite:
        k.sprite = f_.String(v, valueField);
        break;
      case AnimatedProperty::Alpha:
      case AnimatedProperty::Rotation:
        k.value[0] = static_cast<float>(f_.Real(v, valueField));
        break;
      default: {
        const size_t width = static_cast<size_t>(AnimationTrack::Width(t.property));
        if (!v.is_array() || v.size() != width)
          f_.Fail(valueField, "must be an array of " + std::to_string(width) + " numbers");
        for (size_t i = 0; i < width; ++i) k.value[i] = static_cast<float>(f_.Real(v[i], Fields::Index(valueField, i)));
      }
    }
    t.keys.push_back(std::move(k));
  }

  void ReadSheet(const json& j, const std::string& field, const AnimatorState& s, AnimationTrack& t) {
    if (t.property != AnimatedProperty::Sprite) f_.Fail(field, "only sprite tracks take a sheet");
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"stem", "first", "last", "fps", "digits"});
    const std::string stem = f_.String(f_.Require(j, field, "stem"), Fields::Join(field, "stem"));
    const int first = f_.Integer(f_.Require(j, field, "first"), Fields::Join(field, "first"));
    const int last = f_.Integer(f_.Require(j, field, "last"), Fields::Join(field, "last"));
    if (first < 0) f_.Fail(Fields::Join(field, "first"), "must not be negative");
    if (last < first) f_.Fail(Fields::Join(field, "last"), "must not be below first");
    const std::string fpsField = Fields::Join(field, "fps");
    const double fps = f_.Real(f_.Require(j, field, "fps"), fpsField);
    if (!(fps > 0.0)) f_.Fail(fpsField, "must be above 0");
    int digits = 0;
    if (const json* d = f_.Find(j, "digits")) digits = f_.Integer(*d, Fields::Join(field, "digits"));
    if (digits < 0 || digits > 9) f_.Fail(Fields::Join(field, "digits"), "must be 0 to 9");
    const double lastTime = (last - first) / fps;
    if (lastTime > static_cast<double>(s.length) + kTimeSlack)
      f_.Fail(fpsField, "the sheet's last frame at " + Number(lastTime) + " s is beyond the state's length " +
                            Number(static_cast<double>(s.length)));
    for (int n = first; n <= last; ++n) {
      AnimationKey k;
      k.time = static_cast<float>((n - first) / fps);
      char number[16];
      std::snprintf(number, sizeof number, "%0*d", digits, n);
      k.sprite = stem + number;
      t.keys.push_back(std::move(k));
    }
  }

  void ReadEvent(const json& j, const std::string& field, AnimatorState& s) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"time", "function", "int", "float", "string"});
    AnimationEvent e;
    e.time = StateTime(f_.Require(j, field, "time"), Fields::Join(field, "time"), s, "event");
    e.function = f_.String(f_.Require(j, field, "function"), Fields::Join(field, "function"));
    if (e.function.empty()) f_.Fail(Fields::Join(field, "function"), "is empty");
    int args = 0;
    if (const json* v = f_.Find(j, "int")) {
      e.arg.kind = AnimationEventArg::Kind::Int;
      e.arg.intValue = f_.Integer(*v, Fields::Join(field, "int"));
      ++args;
    }
    if (const json* v = f_.Find(j, "float")) {
      e.arg.kind = AnimationEventArg::Kind::Float;
      e.arg.floatValue = static_cast<float>(f_.Real(*v, Fields::Join(field, "float")));
      ++args;
    }
    if (const json* v = f_.Find(j, "string")) {
      e.arg.kind = AnimationEventArg::Kind::String;
      e.arg.stringValue = f_.String(*v, Fields::Join(field, "string"));
      ++args;
    }
    if (args > 1) f_.Fail(field, "an event takes at most one of int, float and string");
    s.events.push_back(std::move(e));
  }

  int StateField(const json& j, const std::string& field, std::string_view key, bool anyAllowed) const {
    const std::string keyField = Fields::Join(field, key);
    const std::string name = f_.String(f_.Require(j, field, key), keyField);
    if (anyAllowed && name == "any") return AnimatorTransition::kAnyState;
    const int index = out_.FindState(name);
    if (index < 0) f_.Fail(keyField, "unknown state " + Quoted(name));
    return index;
  }

  void ReadTransition(const json& j, const std::string& field) {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition t;
    t.from = StateField(j, field, "from", true);
    t.to = StateField(j, field, "to", false);
    if (const json* conditions = f_.Find(j, "conditions")) {
      const std::string condField = Fields::Join(field, "conditions");
      f_.Array(*conditions, condField);
      for (size_t i = 0; i < conditions->size(); ++i)
        t.conditions.push_back(ReadCondition((*conditions)[i], Fields::Index(condField, i)));
    }
    const json* has = f_.Find(j, "hasExitTime");
    const json* exit = f_.Find(j, "exitTime");
    t.hasExitTime = has ? f_.Bool(*has, Fields::Join(field, "hasExitTime")) : exit != nullptr;
    if (exit) {
      const std::string exitField = Fields::Join(field, "exitTime");
      if (!t.hasExitTime) f_.Fail(exitField, "is given but hasExitTime is false");
      const double e = f_.Real(*exit, exitField);
      if (e < 0.0) f_.Fail(exitField, "must not be negative");
      t.exitTime = static_cast<float>(e);
    }
    if (!t.hasExitTime && t.conditions.empty())
      f_.Fail(field, "a transition needs conditions or an exit time, or it would fire on every frame");
    const double duration = f_.OptionalReal(j, field, "duration", 0.0);
    if (duration < 0.0) f_.Fail(Fields::Join(field, "duration"), "must not be negative");
    t.duration = static_cast<float>(duration);
    if (const json* self = f_.Find(j, "canTransitionToSelf")) {
      const std::string selfField = Fields::Join(field, "canTransitionToSelf");
      if (t.from != AnimatorTransition::kAnyState) f_.Fail(selfField, "only transitions from any state take it");
      t.canTransitionToSelf = f_.Bool(*self, selfField);
    }
    out_.transitions_.push_back(std::move(t));
  }

  AnimatorCondition ReadCondition(const json& j, const std::string& field) const {
    f_.Object(j, field);
    f_.OnlyKeys(j, field, {"param", "op", "value"});
    AnimatorCondition c;
    const std::string paramField = Fields::Join(field, "param");
    const std::string name = f_.String(f_.Require(j, field, "param"), paramField);
    c.parameter = out_.FindParameter(name);
    if (c.parameter < 0) f_.Fail(paramField, "unknown parameter " + Quoted(name));
    const AnimatorParameter& p = out_.parameters_[static_cast<size_t>(c.parameter)];
    const json* op = f_.Find(j, "op");
    const json* value = f_.Find(j, "value");
    const std::string opField = Fields::Join(field, "op");
    const std::string valueField = Fields::Join(field, "value");
    switch (p.kind) {
      case AnimatorParameter::Kind::Trigger:
        if (op || value) f_.Fail(op ? opField : valueField, "a trigger condition takes no op or value");
        c.op = AnimatorCondition::Op::IsSet;
        break;
      case AnimatorParameter::Kind::Bool:
        if (op) f_.Fail(opField, "a bool condition takes only a value");
        if (!value) f_.Fail(valueField, "missing");
        c.op = f_.Bool(*value, valueField) ? AnimatorCondition::Op::IsSet : AnimatorCondition::Op::IsClear;
        break;
      case AnimatorParameter::Kind::Int: {
        const std::string o = op ? f_.String(*op, opField) : std::string("equals");
        if (o == "equals")
          c.op = AnimatorCondition::Op::Equals;
        else if (o == "notEquals")
          c.op = AnimatorCondition::Op::NotEquals;
        else if (o == "greater")
          c.op = AnimatorCondition::Op::Greater;
        else if (o == "less")
          c.op = AnimatorCondition::Op::Less;
        else
          f_.Fail(opField, "unknown op " + Quoted(o) + " (equals, notEquals, greater or less)");
        if (!value) f_.Fail(valueField, "missing");
        c.value = f_.Integer(*value, valueField);
        break;
      }
    }
    return c;
  }

  Fields f_;
  AnimatorController& out_;
};

AnimatorController AnimatorControllerReader::Read(std::string_view text, std::string name, std::string_view source) {
  AnimatorController out;
  out.name_ = std::move(name);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    Fields(source).Fail("", std::string("not valid JSON: ") + e.what());
  }
  Walker(source, out).ReadRoot(root);
  out.LinkTransitions();
  return out;
}
