#include "platform/render/ArtEntryExpander.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/DataObject.h"

namespace {
using Json = nlohmann::json;

constexpr int kMaxFrames = 256;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The walks below visit every value of every frame; a place is spelt out only when one of them
// fails, so they keep the path as a stack of steps below a located base. Art nests only a few
// levels deep, so the steps sit in the walk itself.
class Walk {
public:
  explicit Walk(const DataLocation& base) : base_(base) {}
  void Push(std::string_view key) { Add({key, 0}); }
  void Push(size_t index) { Add({{}, index}); }
  void Pop() {
    if (depth_ > kInline) deeper_.pop_back();
    --depth_;
  }
  DataLocation Here() const {
    DataLocation l = base_;
    for (size_t i = 0; i < depth_; ++i) {
      const Step& s = i < kInline ? steps_[i] : deeper_[i - kInline];
      l = s.key.data() ? l.Field(s.key) : l.Index(s.index);
    }
    return l;
  }
  [[noreturn]] void Fail(const std::string& what) const { Here().Fail(what); }
  [[noreturn]] void FailAt(std::string_view key, const std::string& what) const { Here().Field(key).Fail(what); }

private:
  struct Step {
    std::string_view key;  // null data(): an index
    size_t index;
  };
  static constexpr size_t kInline = 16;
  void Add(Step s) {
    if (depth_ < kInline) steps_[depth_] = s;
    else deeper_.push_back(s);
    ++depth_;
  }
  const DataLocation& base_;
  Step steps_[kInline];
  size_t depth_ = 0;
  std::vector<Step> deeper_;
};

// ---- Values that change from frame to frame -----------------------------------------------

bool IsAnimated(const Json& j) { return j.is_object() && (j.contains("tween") || j.contains("keys")); }

float Ease(const Json& obj, const Walk& walk, float t) {
  auto it = obj.find("ease");
  if (it == obj.end()) return t;
  if (!it->is_string()) walk.FailAt("ease", "expected a text, not " + it->dump());
  const std::string& name = it->get_ref<const std::string&>();
  if (name == "linear") return t;
  if (name == "in") return t * t;
  if (name == "out") return 1.0f - (1.0f - t) * (1.0f - t);
  if (name == "inOut") return t * t * (3.0f - 2.0f * t);
  walk.FailAt("ease", "unknown ease " + Quoted(name) + " (expected linear, in, out or inOut)");
}

// Numbers, and lists of the same shape made of numbers, blend; anything else steps.
bool Blendable(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return true;
  if (!a.is_array() || !b.is_array() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Blendable(a[i], b[i])) return false;
  return true;
}

Json Mix(const Json& a, const Json& b, double t) {
  if (a.is_number()) return a.get<double>() + (b.get<double>() - a.get<double>()) * t;
  Json out = Json::array();
  for (size_t i = 0; i < a.size(); ++i) out.push_back(Mix(a[i], b[i], t));
  return out;
}

struct Frame {
  int index = 0;
  int count = 0;  // 0: a single sprite, where nothing may change
};

void OnlyKeys(const Json& obj, const Walk& walk, std::initializer_list<std::string_view> keys) {
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) walk.Fail("unknown field " + Quoted(it.key()));
}

Json AnimatedValue(const Json& obj, const Walk& walk, const Frame& frame) {
  if (frame.count == 0) walk.Fail("a value that changes from frame to frame needs a sheet (\"sheet\" and \"frames\")");
  if (obj.contains("tween")) {
    OnlyKeys(obj, walk, {"tween", "ease"});
    const Json& ends = obj["tween"];
    if (!ends.is_array() || ends.size() != 2) walk.FailAt("tween", "expected [first frame's value, last frame's value]");
    if (!Blendable(ends[0], ends[1])) walk.FailAt("tween", "both ends must be numbers, or lists of numbers of one shape");
    const float t = frame.count > 1 ? static_cast<float>(frame.index) / static_cast<float>(frame.count - 1) : 0.0f;
    return Mix(ends[0], ends[1], Ease(obj, walk, t));
  }
  OnlyKeys(obj, walk, {"keys", "ease", "cycle"});
  const Json& keys = obj["keys"];
  if (!keys.is_array() || keys.empty()) walk.FailAt("keys", "expected a non-empty list of values");
  bool cycle = false;
  if (auto c = obj.find("cycle"); c != obj.end()) {
    if (!c->is_boolean()) walk.FailAt("cycle", "expected true or false, not " + c->dump());
    cycle = c->get<bool>();
  }
  const double k = static_cast<double>(keys.size());
  // A cycle spreads the keys over the frames as if frame N were frame 0 again, so the sheet
  // loops without showing one pose twice.
  double t = frame.count > 1 ? static_cast<double>(frame.index) / (cycle ? frame.count : frame.count - 1) : 0.0;
  t = Ease(obj, walk, static_cast<float>(t));
  const double pos = t * (cycle ? k : k - 1) + 1e-6;  // keys that land on a frame must not round down
  const size_t i0 = static_cast<size_t>(std::floor(pos)) % keys.size();
  const size_t i1 = cycle ? (i0 + 1) % keys.size() : std::min(i0 + 1, keys.size() - 1);
  const double u = std::clamp(pos - std::floor(pos) - 1e-6, 0.0, 1.0);
  if (Blendable(keys[i0], keys[i1])) return Mix(keys[i0], keys[i1], u);
  return keys[i0];
}

// Replaces every frame-dependent value below `j` by its value in `frame`.
void ResolveFrames(Json& j, Walk& walk, const Frame& frame) {
  if (IsAnimated(j)) {
    j = AnimatedValue(j, walk, frame);
    return;
  }
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      walk.Push(key);
      ResolveFrames(value, walk, frame);
      walk.Pop();
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      walk.Push(i);
      ResolveFrames(j[i], walk, frame);
      walk.Pop();
    }
  }
}

// ---- Vars ------------------------------------------------------------------------------------

// "$base" names a var; a lone "$" or "$5" is text (the coin's dollar sign).
bool IsVarName(const std::string& s) {
  if (s.size() < 2 || s[0] != '$') return false;
  if (!(std::isalpha(static_cast<unsigned char>(s[1])) || s[1] == '_')) return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void SubstituteVars(Json& j, Walk& walk, const Json& vars) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (!IsVarName(s)) return;
    auto it = vars.find(std::string_view(s).substr(1));
    if (it == vars.end()) walk.Fail("unknown var " + Quoted(s));
    j = *it;
  } else if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      walk.Push(key);
      SubstituteVars(value, walk, vars);
      walk.Pop();
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      walk.Push(i);
      SubstituteVars(j[i], walk, vars);
      walk.Pop();
    }
  }
}

// Applies `fn` to every field of an entry that is art (not its name or vars), with the layers
// located as "layer N" so messages point at the layer.
template <class Fn>
void ForEachArtField(Json& entry, const DataLocation& where, Fn fn) {
  for (auto& [key, value] : entry.items()) {
    if (key == "about" || key == "name" || key == "sheet" || key == "frames" || key == "vars") continue;
    if (key == "layers" && value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) {
        const DataLocation layer = where.Part("layer " + std::to_string(i));
        Walk walk(layer);
        fn(value[i], walk);
      }
    } else {
      const DataLocation field = where.Field(key);
      Walk walk(field);
      fn(value, walk);
    }
  }
}

// The entry with its template folded in: the template's fields, replaced by the entry's own;
// vars merged; "addLayers" appended to the layers.
Json Merge(const Json& entry, const Json* templates, const DataLocation& where) {
  Json merged = Json::object();
  if (auto t = entry.find("template"); t != entry.end()) {
    const DataLocation at = where.Field("template");
    const std::string name = DataValue(*t, at).String();
    if (!templates || !templates->contains(name)) at.Fail("unknown template " + Quoted(name));
    const Json& tmpl = (*templates)[name];
    if (!tmpl.is_object()) at.Fail("template " + Quoted(name) + " is not an object of fields");
    for (const char* own : {"name", "sheet", "template"})
      if (tmpl.contains(own)) at.Fail("template " + Quoted(name) + " gives " + Quoted(own) + ", which only an entry may");
    merged = tmpl;
  }
  for (const auto& [key, value] : entry.items()) {
    if (key == "template" || key == "addLayers") continue;
    if (key == "vars" && merged.contains("vars")) {
      if (!value.is_object()) where.Field("vars").Fail("expected an object of fields, not " + DataValue::Shown(value));
      for (const auto& [var, v] : value.items()) merged["vars"][var] = v;
    } else {
      merged[key] = value;
    }
  }
  if (auto add = entry.find("addLayers"); add != entry.end()) {
    if (!add->is_array()) where.Field("addLayers").Fail("expected a list of layers, not " + DataValue::Shown(*add));
    Json& layers = merged["layers"];
    if (layers.is_null()) layers = Json::array();
    if (!layers.is_array()) where.Field("layers").Fail("expected a list of layers, not " + DataValue::Shown(layers));
    for (const Json& l : *add) layers.push_back(l);
  }
  return merged;
}
}  // namespace

void ArtEntryExpander::Expand(const Json& entry, size_t index, const DataLocation& file, const Json* templates,
                              const Sink& sink) {
  const DataLocation bare = file.Field("sprites").Index(index);
  if (!entry.is_object()) bare.Fail("expected an object of fields, not " + DataValue::Shown(entry));
  const bool named = entry.contains("name"), sheet = entry.contains("sheet");
  if (named && sheet) bare.Fail("give either \"name\" or \"sheet\", not both");
  if (!named && !sheet) bare.Fail("missing \"name\" (or \"sheet\" and \"frames\" for numbered frames)");
  const char* nameKey = named ? "name" : "sheet";
  const std::string name = DataValue(entry[nameKey], bare.Field(nameKey)).String(EmptyText::Refused);
  const DataLocation where = file.Part((named ? "sprite " : "sheet ") + Quoted(name));

  Json merged = Merge(entry, templates, where);

  if (auto vars = merged.find("vars"); vars != merged.end()) {
    if (!vars->is_object()) where.Field("vars").Fail("expected an object of fields, not " + DataValue::Shown(*vars));
    const Json values = *vars;
    ForEachArtField(merged, where, [&](Json& v, Walk& walk) { SubstituteVars(v, walk, values); });
  }

  // A var may stand for several layers (a room's wallpaper); its list is spliced into the rest.
  if (auto layers = merged.find("layers"); layers != merged.end() && layers->is_array()) {
    Json flat = Json::array();
    for (Json& l : *layers) {
      if (l.is_array()) {
        for (Json& inner : l) flat.push_back(std::move(inner));
      } else {
        flat.push_back(std::move(l));
      }
    }
    *layers = std::move(flat);
  }

  int frames = 0;
  if (sheet) {
    if (!merged.contains("frames")) where.Field("frames").Fail("missing: a sheet needs its number of frames");
    frames = DataValue(merged["frames"], where.Field("frames")).Int(1, kMaxFrames);
  } else if (merged.contains("frames")) {
    where.Field("frames").Fail("only a \"sheet\" has frames (give \"sheet\" instead of \"name\")");
  }
  const int count = std::max(frames, 1);
  for (int i = 0; i < count; ++i) {
    const DataLocation at = sheet ? file.Part("sheet " + Quoted(name) + " frame " + std::to_string(i)) : where;
    // The last frame (a single sprite's only one) may have the merged entry itself.
    Json concrete = i + 1 == count ? std::move(merged) : merged;
    const Frame frame{i, frames};
    ForEachArtField(concrete, at, [&](Json& v, Walk& walk) { ResolveFrames(v, walk, frame); });
    sink(sheet ? name + std::to_string(i) : name, at, concrete);
  }
}
