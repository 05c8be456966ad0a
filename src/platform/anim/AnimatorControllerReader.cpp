/*
 * Turns controller JSON into a checked AnimatorController. One walker fills the controller in
 * place, going from the root down through parameters, states with their tracks and events, and
 * transitions. Names in the text become indices by a search of what has already been stored, so
 * whatever is referred to must be read first. A value that breaks a rule ends the read through
 * Fail on that value, which lets the message point at the field at fault. Links from states to
 * transitions are made last, once the lists have stopped growing.
 */
#include "platform/anim/AnimatorControllerReader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/io/DataReader.h"

namespace {

// Key and event times that sit on the end of a state may come out of a sum of frame times.
constexpr double kTimeSlack = 1e-6;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

constexpr std::pair<std::string_view, AnimatedProperty> kPropertyNames[] = {
    {"scale", AnimatedProperty::Scale},       {"alpha", AnimatedProperty::Alpha},
    {"color", AnimatedProperty::Color},       {"anchoredPosition", AnimatedProperty::AnchoredPosition},
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"active", AnimatedProperty::Active},     {"sprite", AnimatedProperty::Sprite}};

// Matches the name exactly, case included. There is no fallback property: a name outside the table
// ends in Fail.
AnimatedProperty PropertyNamed(const DataValue& v) {
  const std::string name = v.String();
  for (const auto& [n, p] : kPropertyNames)
    if (n == name) return p;
  v.Fail("unknown track property " + Quoted(name));
}

// A list field that may be left out: empty then.
std::optional<DataArray> OptionalArray(DataObject& j, std::string_view key) {
  std::optional<DataValue> v = j.Find(key);
  if (!v) return std::nullopt;
  return v->Array();
}

}  // namespace

// Writes straight into the private lists of the controller it was given, which it holds by
// reference, so that controller must outlive it. Its searches see only the entries pushed so far.
class AnimatorControllerReader::Walker {
public:
  explicit Walker(AnimatorController& out) : out_(out) {}

  // Refuses unknown fields before anything else; "comment" is always allowed, for the authors'
  // notes.
  static void Known(DataObject& j, std::initializer_list<std::string_view> keys) {
    j.OnlyKeys(keys);
    j.Allow({"comment"});
  }

  // The order of the steps matters, whatever order the fields have in the text: conditions look up
  // parameters, while defaultState and transitions look up states, so both lists must be complete
  // before those are read.
  void ReadRoot(DataObject root) {
    Known(root, {"comment", "parameters", "defaultState", "states", "transitions"});
    if (std::optional<DataArray> params = OptionalArray(root, "parameters"))
      for (size_t i = 0; i < params->size(); ++i) ReadParameter(params->At(i).Object());
    const DataArray states = root.Array("states");
    // With at least one state present, index 0 is a valid default when defaultState is left out.
    if (states.empty()) states.Fail("a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) ReadState(states.At(i).Object());
    out_.defaultState_ = 0;
    if (std::optional<DataValue> d = root.Find("defaultState")) {
      const std::string name = d->String();
      out_.defaultState_ = out_.FindState(name);
      if (out_.defaultState_ < 0) d->Fail("unknown state " + Quoted(name));
    }
    if (std::optional<DataArray> transitions = OptionalArray(root, "transitions"))
      for (size_t i = 0; i < transitions->size(); ++i) ReadTransition(transitions->At(i).Object());
    root.NoOtherKeys();
  }

private:

  void ReadParameter(DataObject j) {
    Known(j, {"comment", "name", "kind", "default"});
    AnimatorParameter p;
    const DataValue name = j.Get("name");
    p.name = name.String(EmptyText::Refused);
    // The new parameter is not in the list yet, so a match here is an earlier one. Lookups return
    // the first match, so a second parameter of the same name could not be reached.
    if (out_.FindParameter(p.name) >= 0) name.Fail("parameter " + Quoted(p.name) + " is declared twice");
    const DataValue kindValue = j.Get("kind");
    const std::string kind = kindValue.String();
    if (kind == "int")
      p.kind = AnimatorParameter::Kind::Int;
    else if (kind == "bool")
      p.kind = AnimatorParameter::Kind::Bool;
    else if (kind == "trigger")
      p.kind = AnimatorParameter::Kind::Trigger;
    else
      kindValue.Fail("unknown parameter kind " + Quoted(kind) + " (int, bool or trigger)");
    // The kind must be known by now, as it decides how the default is read. Bools and triggers
    // take true or false and store 1 or 0, so a trigger may start out set.
    if (std::optional<DataValue> d = j.Find("default"))
      p.defaultValue = p.kind == AnimatorParameter::Kind::Int ? d->Int() : (d->Bool() ? 1 : 0);
    out_.parameters_.push_back(std::move(p));
  }

  void ReadState(DataObject j) {
    Known(j, {"comment", "name", "length", "loop", "speed", "tracks", "events"});
    AnimatorState s;
    const DataValue name = j.Get("name");
    s.name = name.String(EmptyText::Refused);
    // StateField turns "any" into kAnyState before it searches the states, so a state of that name
    // could not be used as the source of a transition.
    if (s.name == "any") name.Fail("\"any\" stands for any state in transitions and cannot name a state");
    if (out_.FindState(s.name) >= 0) name.Fail("state " + Quoted(s.name) + " is declared twice");
    // Read before the tracks and events because their times are checked against it. It must be
    // above 0, since normalised time divides by it.
    s.length = j.Float("length", NumberRange::Above(0));
    s.loop = j.BoolOr("loop", false);
    s.speed = j.FloatOr("speed", 1.0f, NumberRange::From(0));
    if (std::optional<DataArray> tracks = OptionalArray(j, "tracks"))
      for (size_t i = 0; i < tracks->size(); ++i) ReadTrack(tracks->At(i).Object(), s);
    if (std::optional<DataArray> events = OptionalArray(j, "events")) {
      for (size_t i = 0; i < events->size(); ++i) ReadEvent(events->At(i).Object(), s);
      // Events may be written in any order. The stable sort keeps file order among equal times:
      // events at 0.5, 0.2 and 0.5 become 0.2, then the first 0.5, then the second.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    out_.states_.push_back(std::move(s));
  }

  // A time within the state: 0 up to its length.
  static float StateTime(const DataValue& v, const AnimatorState& s, const char* what) {
    const double t = v.Double();
    if (t < 0.0) v.Fail(std::string(what) + " time " + NumberRange::Shown(t) + " is negative");
    // The length is a float and the time a double, so equal numbers in the text can differ here: a
    // length of 0.7 is held as about 0.69999999, and a key at 0.7 would be refused without the
    // slack.
    if (t > static_cast<double>(s.length) + kTimeSlack)
      v.Fail(std::string(what) + " time " + NumberRange::Shown(t) + " is beyond the state's length " +
             NumberRange::Shown(static_cast<double>(s.length)));
    // Brings a time that passed only thanks to the slack back to the length: with length 0.5, a
    // time of 0.5000005 is stored as 0.5.
    return static_cast<float>(std::min(t, static_cast<double>(s.length)));
  }

  void ReadTrack(DataObject j, AnimatorState& s) {
    Known(j, {"comment", "path", "property", "interpolation", "keys", "sheet"});
    AnimationTrack t;
    t.path = j.StringOr("path", "");
    const DataValue property = j.Get("property");
    t.property = PropertyNamed(property);
    // The same path and property may appear once per state, as two such tracks would write the
    // same value. One path may still have tracks for different properties.
    for (const AnimationTrack& other : s.tracks)
      if (other.path == t.path && other.property == t.property)
        property.Fail("the state already has this track for path " + Quoted(t.path));
    // Starts true for properties that cannot be interpolated. For those "step" is accepted though
    // it changes nothing, and "linear" reaches the last branch below and fails. Other properties
    // stay linear unless told otherwise.
    t.step = AnimationTrack::AlwaysSteps(t.property);
    if (std::optional<DataValue> interp = j.Find("interpolation")) {
      const std::string mode = interp->String();
      if (mode == "step")
        t.step = true;
      else if (mode != "linear")
        interp->Fail("unknown interpolation " + Quoted(mode) + " (linear or step)");
      else if (t.step)
        interp->Fail("active and sprite tracks can only step");
    }
    if (j.Has("keys") && j.Has("sheet")) j.Fail("takes either keys or a sheet, not both");
    if (std::optional<DataValue> sheet = j.Find("sheet")) {
      ReadSheet(*sheet, s, t);
    } else {
      // Without a sheet, keys is a required field, and an empty list is refused so that a track
      // has at least one value to write.
      const DataArray keys = j.Array("keys");
      if (keys.empty()) keys.Fail("a track needs at least one key");
      for (size_t i = 0; i < keys.size(); ++i) ReadKey(keys.At(i).Object(), s, t);
    }
    s.tracks.push_back(std::move(t));
  }

  static void ReadKey(DataObject j, const AnimatorState& s, AnimationTrack& t) {
    Known(j, {"comment", "t", "v"});
    AnimationKey k;
    const DataValue time = j.Get("t");
    k.time = StateTime(time, s, "key");
    // Compares the stored times, after clamping and rounding to float. With length 0.5, keys at
    // 0.5 and 0.5000005 both become 0.5 and the second is refused, so no two neighbouring keys
    // have a gap of zero.
    if (!t.keys.empty() && k.time <= t.keys.back().time) time.Fail("key times must increase");
    const DataValue v = j.Get("v");
    // The property decides the form of "v": a bool kept as 1 or 0, a sprite name, a single number,
    // or for the remaining properties an array of exactly Width numbers.
    switch (t.property) {
      case AnimatedProperty::Active:
        k.value[0] = v.Bool() ? 1.0f : 0.0f;
        break;
      case AnimatedProperty::Sprite:
        k.sprite = v.String();
        break;
      case AnimatedProperty::Alpha:
      case AnimatedProperty::Rotation:
        k.value[0] = v.Float();
        break;
      default: {
        const size_t width = static_cast<size_t>(AnimationTrack::Width(t.property));
        const std::vector<float> values = v.Array(width, width).Floats();
        for (size_t i = 0; i < width; ++i) k.value[i] = values[i];
      }
    }
    t.keys.push_back(std::move(k));
  }

  // Expands a numbered run of sprites into ordinary keys, one per frame. With stem "walk_", first
  // 4, last 7, fps 8 and digits 2, it adds walk_04 at 0 s, walk_05 at 0.125, walk_06 at 0.25 and
  // walk_07 at 0.375.
  static void ReadSheet(const DataValue& v, const AnimatorState& s, AnimationTrack& t) {
    if (t.property != AnimatedProperty::Sprite) v.Fail("only sprite tracks take a sheet");
    DataObject j = v.Object();
    Known(j, {"comment", "stem", "first", "last", "fps", "digits"});
    const std::string stem = j.String("stem");
    const int first = j.Int("first", 0);
    const DataValue lastValue = j.Get("last");
    const int last = lastValue.Int();
    if (last < first) lastValue.Fail("must not be below first");
    const DataValue fpsValue = j.Get("fps");
    const double fps = fpsValue.Double(NumberRange::Above(0));
    const int digits = j.IntOr("digits", 0, 0, 9);
    const double lastTime = (last - first) / fps;
    // Checking the last frame is enough, as the times rise with the number. The first frame sits
    // at 0 whatever its number is.
    if (lastTime > static_cast<double>(s.length) + kTimeSlack)
      fpsValue.Fail("the sheet's last frame at " + NumberRange::Shown(lastTime) + " s is beyond the state's length " +
                    NumberRange::Shown(static_cast<double>(s.length)));
    for (int n = first; n <= last; ++n) {
      AnimationKey k;
      k.time = static_cast<float>((n - first) / fps);
      char number[16];
      // digits is a minimum width filled with zeros: 7 gives "007" for 3 digits and "7" for 0, and
      // a longer number is not cut. With digits at most 9, a 32-bit int fits the buffer.
      std::snprintf(number, sizeof number, "%0*d", digits, n);
      k.sprite = stem + number;
      t.keys.push_back(std::move(k));
    }
  }

  static void ReadEvent(DataObject j, AnimatorState& s) {
    Known(j, {"comment", "time", "function", "int", "float", "string"});
    AnimationEvent e;
    e.time = StateTime(j.Get("time"), s, "event");
    e.function = j.String("function", EmptyText::Refused);
    // Counts the argument fields instead of stopping at the first, since a later one would
    // overwrite the kind set by an earlier one. None at all is fine and leaves the argument at its
    // default.
    int args = 0;
    if (std::optional<DataValue> v = j.Find("int")) {
      e.arg.kind = AnimationEventArg::Kind::Int;
      e.arg.intValue = v->Int();
      ++args;
    }
    if (std::optional<DataValue> v = j.Find("float")) {
      e.arg.kind = AnimationEventArg::Kind::Float;
      e.arg.floatValue = v->Float();
      ++args;
    }
    if (std::optional<DataValue> v = j.Find("string")) {
      e.arg.kind = AnimationEventArg::Kind::String;
      e.arg.stringValue = v->String();
      ++args;
    }
    if (args > 1) j.Fail("an event takes at most one of int, float and string");
    s.events.push_back(std::move(e));
  }

  // Where "any" is not allowed, as for "to", it falls through to the search and fails as unknown,
  // because ReadState refuses that name for a state.
  int StateField(DataObject& j, std::string_view key, bool anyAllowed) const {
    const DataValue v = j.Get(key);
    const std::string name = v.String();
    if (anyAllowed && name == "any") return AnimatorTransition::kAnyState;
    const int index = out_.FindState(name);
    if (index < 0) v.Fail("unknown state " + Quoted(name));
    return index;
  }

  void ReadTransition(DataObject j) {
    Known(j, {"comment", "from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition t;
    t.from = StateField(j, "from", true);
    t.to = StateField(j, "to", false);
    if (std::optional<DataArray> conditions = OptionalArray(j, "conditions"))
      for (size_t i = 0; i < conditions->size(); ++i) t.conditions.push_back(ReadCondition(conditions->At(i).Object()));
    const std::optional<DataValue> exit = j.Find("exitTime");
    // An exitTime alone switches the exit time on. hasExitTime alone keeps the default exitTime of
    // 1, the end of the state, and an explicit false beside an exitTime is refused as a
    // contradiction.
    t.hasExitTime = j.BoolOr("hasExitTime", exit.has_value());
    if (exit) {
      if (!t.hasExitTime) exit->Fail("is given but hasExitTime is false");
      // There is no upper limit: 2.5 on a looping state is a point halfway through its third pass.
      t.exitTime = exit->Float(NumberRange::From(0));
    }
    // An empty conditions list counts as having none.
    if (!t.hasExitTime && t.conditions.empty())
      j.Fail("a transition needs conditions or an exit time, or it would fire on every frame");
    t.duration = j.FloatOr("duration", 0.0f, NumberRange::From(0));
    if (std::optional<DataValue> self = j.Find("canTransitionToSelf")) {
      // The field's presence is what is refused, so even false fails on a transition from a named
      // state.
      if (t.from != AnimatorTransition::kAnyState) self->Fail("only transitions from any state take it");
      t.canTransitionToSelf = self->Bool();
    }
    out_.transitions_.push_back(std::move(t));
  }

  AnimatorCondition ReadCondition(DataObject j) const {
    Known(j, {"comment", "param", "op", "value"});
    AnimatorCondition c;
    const DataValue param = j.Get("param");
    const std::string name = param.String();
    c.parameter = out_.FindParameter(name);
    if (c.parameter < 0) param.Fail("unknown parameter " + Quoted(name));
    const AnimatorParameter& p = out_.parameters_[static_cast<size_t>(c.parameter)];
    const std::optional<DataValue> op = j.Find("op");
    const std::optional<DataValue> value = j.Find("value");
    switch (p.kind) {
      case AnimatorParameter::Kind::Trigger:
        // When both fields are given, the failure is reported on op.
        if (op || value) (op ? *op : *value).Fail("a trigger condition takes no op or value");
        c.op = AnimatorCondition::Op::IsSet;
        break;
      case AnimatorParameter::Kind::Bool:
        if (op) op->Fail("a bool condition takes only a value");
        // The wanted value is folded into the op, so c.value stays 0 and plays no part for bools.
        c.op = j.Bool("value") ? AnimatorCondition::Op::IsSet : AnimatorCondition::Op::IsClear;
        break;
      case AnimatorParameter::Kind::Int: {
        // An int condition without an op means equals, so param "level" with value 3 tests level
        // == 3. The default matches the first branch, so the Fail at the end of the chain is
        // reached only when op is present.
        const std::string o = op ? op->String() : std::string("equals");
        if (o == "equals")
          c.op = AnimatorCondition::Op::Equals;
        else if (o == "notEquals")
          c.op = AnimatorCondition::Op::NotEquals;
        else if (o == "greater")
          c.op = AnimatorCondition::Op::Greater;
        else if (o == "less")
          c.op = AnimatorCondition::Op::Less;
        else
          op->Fail("unknown op " + Quoted(o) + " (equals, notEquals, greater or less)");
        c.value = j.Int("value");
        break;
      }
    }
    return c;
  }

  AnimatorController& out_;
};

AnimatorController AnimatorControllerReader::Read(std::string_view text, std::string name, std::string_view source) {
  AnimatorController out;
  out.name_ = std::move(name);
  const DataReader doc = DataReader::ReadText(text, std::string(source));
  Walker(out).ReadRoot(doc.RootObject());
  // Must follow ReadRoot, when transitions_ has its final size. The pointers made here survive the
  // return and later moves, because moving a vector hands over its elements where they are; a copy
  // would not keep them, and the controller forbids copying.
  out.LinkTransitions();
  return out;
}
