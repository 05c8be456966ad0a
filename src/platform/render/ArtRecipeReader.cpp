#include "platform/render/ArtRecipeReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/render/ArtPalette.h"
#include "platform/render/FontCatalog.h"
#include "platform/runtime/ParallelJobs.h"

namespace {
using Json = nlohmann::json;

constexpr float kPi = 3.14159265358979f;
// Limits that catch a typo before it eats memory or time: no sprite of ours is near them.
constexpr int kMaxSide = 4096;
constexpr int kMaxFrames = 256;
constexpr int kMaxCopies = 4096;
constexpr double kFar = 100000.0;

// Knows where in which file it is, so every message can point at the faulty field:
// "<file>: <head> <field>: <what>", the head naming the sprite and layer. A site below another
// only points at it and spells its path out when something fails, as reading every value of
// every sprite would otherwise build a string for each; so a site lives no longer than the one
// it came from (each is made for the call it is passed to, or in the scope of its parent).
class Site {
public:
  Site(const std::string& file, std::string head) : file_(&file), head_(std::move(head)) {}
  Site Field(std::string_view key) const { return Site(this, Step::Field, key, 0); }
  Site Index(size_t i) const { return Site(this, Step::Index, {}, i); }
  Site Layer(size_t i) const { return Site(this, Step::Layer, {}, i); }
  [[noreturn]] void Fail(const std::string& what) const {
    std::string where, field;
    Spell(where, field);
    if (!field.empty()) where += (where.empty() ? "" : " ") + field;
    throw std::runtime_error(*file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

private:
  enum class Step { Top, Field, Index, Layer };
  Site(const Site* parent, Step step, std::string_view key, size_t index)
      : parent_(parent), file_(parent->file_), step_(step), key_(key), index_(index) {}
  void Spell(std::string& head, std::string& field) const {
    if (!parent_) {
      head = head_;
      field.clear();
      return;
    }
    parent_->Spell(head, field);
    switch (step_) {
      case Step::Field:
        field = field.empty() ? std::string(key_) : field + "." + std::string(key_);
        break;
      case Step::Index:
        field += "[" + std::to_string(index_) + "]";
        break;
      case Step::Layer:
        head += " layer " + std::to_string(index_);
        field.clear();
        break;
      case Step::Top:
        break;
    }
  }

  const Site* parent_ = nullptr;
  const std::string* file_;
  std::string head_;  // the top site's only
  Step step_ = Step::Top;
  std::string_view key_;
  size_t index_ = 0;
};

std::string TypeName(const Json& j) {
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "true/false";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

void RequireObject(const Json& j, const Site& site) {
  if (!j.is_object()) site.Fail("expected an object, found " + TypeName(j));
}

void RequireKnown(const Json& j, const Site& site, std::initializer_list<std::string_view> known,
                  std::initializer_list<std::string_view> more = {}, std::string_view what = {}) {
  for (const auto& [key, value] : j.items()) {
    // A misspelt field would otherwise be ignored and the sprite quietly come out wrong.
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    if (std::find(more.begin(), more.end(), key) != more.end()) continue;
    site.Field(key).Fail(what.empty() ? "unknown field" : "unknown field for " + std::string(what));
  }
}

double Number(const Json& j, const Site& site, double min, double max) {
  if (!j.is_number()) site.Fail("expected a number, found " + TypeName(j));
  const double v = j.get<double>();
  if (!(v >= min && v <= max)) {
    std::ostringstream os;
    os << "value " << v << " is outside [" << min << ", " << max << "]";
    site.Fail(os.str());
  }
  return v;
}

float Float(const Json& obj, std::string_view key, const Site& site, float def, double min, double max) {
  auto it = obj.find(key);
  return it == obj.end() ? def : static_cast<float>(Number(*it, site.Field(key), min, max));
}

float RequiredFloat(const Json& obj, std::string_view key, const Site& site, double min, double max) {
  if (!obj.contains(key)) site.Field(key).Fail("missing");
  return Float(obj, key, site, 0.0f, min, max);
}

int Whole(const Json& j, const Site& site, int min, int max) {
  const double v = Number(j, site, min, max);
  if (v != std::floor(v)) site.Fail("expected a whole number");
  return static_cast<int>(v);
}

int WholeField(const Json& obj, std::string_view key, const Site& site, int def, int min, int max) {
  auto it = obj.find(key);
  return it == obj.end() ? def : Whole(*it, site.Field(key), min, max);
}

bool Bool(const Json& obj, std::string_view key, const Site& site, bool def) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_boolean()) site.Field(key).Fail("expected true or false, found " + TypeName(*it));
  return it->get<bool>();
}

std::string String(const Json& j, const Site& site) {
  if (!j.is_string()) site.Fail("expected a string, found " + TypeName(j));
  return j.get<std::string>();
}

std::vector<float> Numbers(const Json& j, const Site& site, size_t count, const char* shape, double min, double max) {
  if (!j.is_array() || j.size() != count) site.Fail(std::string("expected ") + shape + ", found " + TypeName(j));
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<float>(Number(j[i], site.Index(i), min, max)));
  return out;
}

Vec2 Point(const Json& j, const Site& site) {
  const std::vector<float> v = Numbers(j, site, 2, "[x, y]", -kFar, kFar);
  return {v[0], v[1]};
}

Vec2 PointField(const Json& obj, std::string_view key, const Site& site, Vec2 def) {
  auto it = obj.find(key);
  return it == obj.end() ? def : Point(*it, site.Field(key));
}

std::vector<Vec2> Points(const Json& j, const Site& site, size_t atLeast) {
  if (!j.is_array()) site.Fail("expected a list of [x, y] points, found " + TypeName(j));
  if (j.size() < atLeast) site.Fail("expected at least " + std::to_string(atLeast) + " points");
  std::vector<Vec2> out;
  for (size_t i = 0; i < j.size(); ++i) out.push_back(Point(j[i], site.Index(i)));
  return out;
}

// ---- Values that change from frame to frame -----------------------------------------------

bool IsAnimated(const Json& j) { return j.is_object() && (j.contains("tween") || j.contains("keys")); }

float Ease(const Json& obj, const Site& site, float t) {
  auto it = obj.find("ease");
  if (it == obj.end()) return t;
  const std::string name = String(*it, site.Field("ease"));
  if (name == "linear") return t;
  if (name == "in") return t * t;
  if (name == "out") return 1.0f - (1.0f - t) * (1.0f - t);
  if (name == "inOut") return t * t * (3.0f - 2.0f * t);
  site.Field("ease").Fail("unknown ease " + Quoted(name) + " (expected linear, in, out or inOut)");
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

Json AnimatedValue(const Json& obj, const Site& site, const Frame& frame) {
  if (frame.count == 0) site.Fail("a value that changes from frame to frame needs a sheet (\"sheet\" and \"frames\")");
  const bool tween = obj.contains("tween");
  if (tween) {
    RequireKnown(obj, site, {"tween", "ease"});
    const Json& ends = obj["tween"];
    if (!ends.is_array() || ends.size() != 2) site.Field("tween").Fail("expected [first frame's value, last frame's value]");
    if (!Blendable(ends[0], ends[1])) site.Field("tween").Fail("both ends must be numbers, or lists of numbers of one shape");
    const float t = frame.count > 1 ? static_cast<float>(frame.index) / static_cast<float>(frame.count - 1) : 0.0f;
    return Mix(ends[0], ends[1], Ease(obj, site, t));
  }
  RequireKnown(obj, site, {"keys", "ease", "cycle"});
  const Json& keys = obj["keys"];
  if (!keys.is_array() || keys.empty()) site.Field("keys").Fail("expected a non-empty list of values");
  const bool cycle = Bool(obj, "cycle", site, false);
  const double k = static_cast<double>(keys.size());
  // A cycle spreads the keys over the frames as if frame N were frame 0 again, so the sheet
  // loops without showing one pose twice.
  double t = frame.count > 1 ? static_cast<double>(frame.index) / (cycle ? frame.count : frame.count - 1) : 0.0;
  t = Ease(obj, site, static_cast<float>(t));
  const double pos = t * (cycle ? k : k - 1) + 1e-6;  // keys that land on a frame must not round down
  const size_t i0 = static_cast<size_t>(std::floor(pos)) % keys.size();
  const size_t i1 = cycle ? (i0 + 1) % keys.size() : std::min(i0 + 1, keys.size() - 1);
  const double u = std::clamp(pos - std::floor(pos) - 1e-6, 0.0, 1.0);
  if (Blendable(keys[i0], keys[i1])) return Mix(keys[i0], keys[i1], u);
  return keys[i0];
}

// Replaces every frame-dependent value below `j` by its value in `frame`.
void ResolveFrames(Json& j, const Site& site, const Frame& frame) {
  if (IsAnimated(j)) {
    j = AnimatedValue(j, site, frame);
    return;
  }
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) ResolveFrames(value, site.Field(key), frame);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) ResolveFrames(j[i], site.Index(i), frame);
  }
}

// ---- Vars ------------------------------------------------------------------------------------

// "$base" names a var; a lone "$" or "$5" is text (the coin's dollar sign).
bool IsVarName(const std::string& s) {
  if (s.size() < 2 || s[0] != '$') return false;
  if (!(std::isalpha(static_cast<unsigned char>(s[1])) || s[1] == '_')) return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void SubstituteVars(Json& j, const Site& site, const Json& vars) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (!IsVarName(s)) return;
    auto it = vars.find(s.substr(1));
    if (it == vars.end()) site.Fail("unknown var " + Quoted(s));
    j = *it;
  } else if (j.is_object()) {
    for (auto& [key, value] : j.items()) SubstituteVars(value, site.Field(key), vars);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) SubstituteVars(j[i], site.Index(i), vars);
  }
}

// Applies `fn` to every field of an entry that is art (not its name or vars), keeping the
// "layer N" head for the layers so messages point at the layer.
template <class Fn>
void ForEachArtField(Json& entry, const Site& site, Fn fn) {
  for (auto& [key, value] : entry.items()) {
    if (key == "about" || key == "name" || key == "sheet" || key == "frames" || key == "vars") continue;
    if (key == "layers" && value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) fn(value[i], site.Layer(i));
    } else {
      fn(value, site.Field(key));
    }
  }
}

// ---- Sprites ---------------------------------------------------------------------------------

class SpriteParser {
public:
  SpriteParser(const ArtPalette& palette, const FontCatalog& fonts) : palette_(palette), fonts_(fonts) {}

  ArtRecipe Parse(const Json& j, const Site& site, std::string name, const std::string& file) const {
    RequireKnown(j, site,
                 {"about", "name", "sheet", "frames", "vars", "size", "scale", "pivot", "pixelsPerUnit", "border", "layers"});
    ArtRecipe r;
    r.name = std::move(name);
    r.file = file;
    if (!j.contains("size")) site.Field("size").Fail("missing");
    const Json& size = j["size"];
    if (!size.is_array() || size.size() != 2) site.Field("size").Fail("expected [width, height], found " + TypeName(size));
    r.width = Whole(size[0], site.Field("size").Index(0), 1, kMaxSide);
    r.height = Whole(size[1], site.Field("size").Index(1), 1, kMaxSide);
    r.pivot = PointField(j, "pivot", site, r.pivot);
    r.pixelsPerUnit = Float(j, "pixelsPerUnit", site, r.pixelsPerUnit, 0.01, 100000.0);
    if (auto it = j.find("border"); it != j.end()) ReadBorder(*it, site.Field("border"), r);

    auto layers = j.find("layers");
    if (layers == j.end()) site.Field("layers").Fail("missing");
    if (!layers->is_array() || layers->empty()) site.Field("layers").Fail("expected a non-empty list of layers");
    for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], site.Layer(i), r);
    if (auto it = j.find("scale"); it != j.end()) ScaleAll(static_cast<float>(Number(*it, site.Field("scale"), 0.01, 100.0)), r);
    return r;
  }

private:
  // Draws the whole recipe `k` times as big, about the top-left corner, so one drawing serves
  // several sizes (the coin icon and the world coin): canvas' = k * canvas.
  static void ScaleAll(float k, ArtRecipe& r) {
    for (ArtLayer& l : r.layers) {
      l.offset = l.offset * k + l.origin * (k - 1.0f);
      l.scale = l.scale * k;
      if (l.clip) l.clip = Rect{l.clip->x * k, l.clip->y * k, l.clip->w * k, l.clip->h * k};
      if (l.shadow) {
        l.shadow->offset = l.shadow->offset * k;
        l.shadow->blur *= k;
        l.shadow->spread *= k;
      }
    }
  }

  void ReadBorder(const Json& j, const Site& site, ArtRecipe& r) const {
    if (j.is_number()) {
      const float b = static_cast<float>(Number(j, site, 0.0, kMaxSide));
      for (float& side : r.border) side = b;
    } else {
      const std::vector<float> b = Numbers(j, site, 4, "a number or [left, bottom, right, top]", 0.0, kMaxSide);
      std::copy(b.begin(), b.end(), r.border);
    }
    if (r.border[0] + r.border[2] > r.width || r.border[1] + r.border[3] > r.height)
      site.Fail("the borders are wider than the sprite");
  }

  Color ColorOf(const Json& j, const Site& site) const {
    const std::string text = String(j, site);
    const std::optional<Color> c = palette_.Parse(text);
    if (!c) site.Fail("unknown colour " + Quoted(text) + " (a palette name, \"#RRGGBB\" or \"#RRGGBBAA\", optionally \"@alpha\")");
    return *c;
  }

  // A fill: a colour, a gradient object, or "none" (nothing).
  std::optional<ArtPaint> Paint(const Json& j, const Site& site) const {
    if (j.is_string() && j.get<std::string>() == "none") return std::nullopt;
    if (!j.is_object()) return ArtPaint::Solid(ColorOf(j, site));
    RequireKnown(j, site, {"linear", "radial", "colors", "stops"});
    ArtPaint p;
    if (j.contains("linear") == j.contains("radial")) site.Fail("a gradient is either \"linear\" or \"radial\"");
    if (auto it = j.find("linear"); it != j.end()) {
      const std::vector<float> v = Numbers(*it, site.Field("linear"), 4, "[x0, y0, x1, y1]", -kFar, kFar);
      p.kind = ArtPaint::Kind::Linear;
      p.start = {v[0], v[1]};
      p.end = {v[2], v[3]};
    } else {
      const std::vector<float> v = Numbers(j["radial"], site.Field("radial"), 3, "[x, y, radius]", -kFar, kFar);
      p.kind = ArtPaint::Kind::Radial;
      p.start = {v[0], v[1]};
      p.radius = v[2];
      if (!(p.radius > 0.0f)) site.Field("radial").Index(2).Fail("the radius must be above 0");
    }
    auto colors = j.find("colors");
    if (colors == j.end()) site.Field("colors").Fail("missing");
    if (!colors->is_array() || colors->size() < 2) site.Field("colors").Fail("expected a list of at least two colours");
    p.colors.clear();
    for (size_t i = 0; i < colors->size(); ++i) p.colors.push_back(ColorOf((*colors)[i], site.Field("colors").Index(i)));
    if (auto it = j.find("stops"); it != j.end()) {
      p.stops = Numbers(*it, site.Field("stops"), p.colors.size(), "one stop (0..1) a colour", 0.0, 1.0);
      if (!std::is_sorted(p.stops.begin(), p.stops.end())) site.Field("stops").Fail("the stops must not go down");
    }
    return p;
  }

  void ReadLayer(const Json& j, const Site& site, ArtRecipe& r) const {
    RequireObject(j, site);
    if (!j.contains("shape")) site.Field("shape").Fail("missing");
    const std::string shape = String(j["shape"], site.Field("shape"));
    ArtLayer layer;
    const Vec2 middle{r.width * 0.5f, r.height * 0.5f};
    ArtShape& s = layer.shape;

    auto known = [&](std::initializer_list<std::string_view> own) {
      RequireKnown(j, site,
                   {"about", "shape", "fill", "outline", "shadow", "opacity", "blend", "offset", "rotate", "scale", "origin", "clip", "repeat"},
                   own, "a " + Quoted(shape) + " layer");
    };
    if (shape == "rect") {
      known({"box", "center", "size", "radius"});
      ReadRect(j, site, r, s);
    } else if (shape == "circle" || shape == "ellipse") {
      const bool circle = shape == "circle";
      if (circle) known({"center", "radius"});
      else known({"center", "radii"});
      s.kind = ArtShape::Kind::Ellipse;
      s.center = PointField(j, "center", site, middle);
      if (circle) {
        const float radius = RequiredFloat(j, "radius", site, 0.01, kFar);
        s.half = {radius, radius};
      } else {
        if (!j.contains("radii")) site.Field("radii").Fail("missing");
        const std::vector<float> radii = Numbers(j["radii"], site.Field("radii"), 2, "[rx, ry]", 0.01, kFar);
        s.half = {radii[0], radii[1]};
      }
    } else if (shape == "polygon") {
      known({"points", "round"});
      s.kind = ArtShape::Kind::Polygon;
      if (!j.contains("points")) site.Field("points").Fail("missing");
      s.points = Points(j["points"], site.Field("points"), 3);
      s.round = Float(j, "round", site, 0.0f, 0.0, kFar);
    } else if (shape == "regular" || shape == "star") {
      const bool star = shape == "star";
      if (star) known({"center", "radius", "inner", "tips", "angle", "round"});
      else known({"center", "radius", "sides", "angle", "round"});
      s.kind = ArtShape::Kind::Polygon;
      const Vec2 c = PointField(j, "center", site, middle);
      const float radius = RequiredFloat(j, "radius", site, 0.01, kFar);
      const float inner = star ? RequiredFloat(j, "inner", site, 0.0, radius) : radius;
      const int corners = star ? WholeField(j, "tips", site, 5, 3, 64) : WholeField(j, "sides", site, 0, 3, 64);
      if (!star && !j.contains("sides")) site.Field("sides").Fail("missing");
      const float angle = Float(j, "angle", site, 0.0f, -3600.0, 3600.0);
      const int n = star ? corners * 2 : corners;
      for (int k = 0; k < n; ++k) {
        const float a = (angle + 360.0f * k / n) * kPi / 180.0f;
        const float rad = (star && k % 2 == 1) ? inner : radius;
        s.points.push_back({c.x + rad * std::sin(a), c.y - rad * std::cos(a)});
      }
      s.round = Float(j, "round", site, 0.0f, 0.0, kFar);
    } else if (shape == "line") {
      known({"points", "width", "closed", "dash", "trim"});
      ReadLine(j, site, s);
    } else if (shape == "ring" || shape == "pie") {
      const bool ring = shape == "ring";
      if (ring) known({"center", "radius", "width", "start", "end"});
      else known({"center", "radius", "inner", "start", "end"});
      s.kind = ArtShape::Kind::Arc;
      s.center = PointField(j, "center", site, middle);
      s.radius = RequiredFloat(j, "radius", site, 0.01, kFar);
      s.inner = ring ? s.radius - RequiredFloat(j, "width", site, 0.01, s.radius) : Float(j, "inner", site, 0.0f, 0.0, s.radius);
      s.startDeg = Float(j, "start", site, 0.0f, -3600.0, 3600.0);
      s.endDeg = Float(j, "end", site, s.startDeg + 360.0f, -3600.0, 3600.0);
      if (!(s.endDeg > s.startDeg && s.endDeg - s.startDeg <= 360.0f))
        site.Field("end").Fail("expected an angle after \"start\" and at most 360 degrees past it");
    } else if (shape == "heart") {
      known({"center", "size"});
      s.kind = ArtShape::Kind::Heart;
      s.center = PointField(j, "center", site, middle);
      const float h = RequiredFloat(j, "size", site, 0.01, kFar);
      s.half = {h, h};
    } else if (shape == "text") {
      known({"text", "font", "fontSize", "center"});
      s.kind = ArtShape::Kind::Text;
      if (!j.contains("text")) site.Field("text").Fail("missing");
      s.text = String(j["text"], site.Field("text"));
      if (s.text.empty()) site.Field("text").Fail("empty text");
      s.font = j.contains("font") ? String(j["font"], site.Field("font")) : "DejaVuSans-Bold";
      if (!fonts_.Knows(s.font)) site.Field("font").Fail("unknown font " + Quoted(s.font));
      if (!j.contains("fontSize")) site.Field("fontSize").Fail("missing");
      s.fontSize = Whole(j["fontSize"], site.Field("fontSize"), 4, 1024);
      s.center = PointField(j, "center", site, middle);
    } else {
      site.Fail("unknown shape " + Quoted(shape) +
                " (expected rect, circle, ellipse, polygon, regular, star, line, ring, pie, heart or text)");
    }

    // A layer turns and scales about its own middle unless told otherwise (a wheel's segments
    // turn about the wheel's).
    const Rect b = s.Bounds();
    layer.origin = s.kind == ArtShape::Kind::Text ? s.center : b.Center();
    ReadLook(j, site, layer);
    ReadPlacement(j, site, layer);
    Repeat(j, site, layer, r);
  }

  void ReadRect(const Json& j, const Site& site, const ArtRecipe& r, ArtShape& s) const {
    s.kind = ArtShape::Kind::Rect;
    if (j.contains("box") && (j.contains("center") || j.contains("size")))
      site.Field("box").Fail("give either \"box\" or \"center\" and \"size\"");
    if (auto it = j.find("box"); it != j.end()) {
      const std::vector<float> b = Numbers(*it, site.Field("box"), 4, "[x, y, width, height]", -kFar, kFar);
      if (!(b[2] > 0 && b[3] > 0)) site.Field("box").Fail("the width and height must be above 0");
      s.center = {b[0] + b[2] * 0.5f, b[1] + b[3] * 0.5f};
      s.half = {b[2] * 0.5f, b[3] * 0.5f};
    } else if (j.contains("size")) {
      const std::vector<float> size = Numbers(j["size"], site.Field("size"), 2, "[width, height]", 0.01, kFar);
      s.center = PointField(j, "center", site, {r.width * 0.5f, r.height * 0.5f});
      s.half = {size[0] * 0.5f, size[1] * 0.5f};
    } else {
      // A rect without a place fills the sprite: the usual first layer.
      s.center = {r.width * 0.5f, r.height * 0.5f};
      s.half = {r.width * 0.5f, r.height * 0.5f};
    }
    if (auto it = j.find("radius"); it != j.end()) {
      if (it->is_number()) {
        const float radius = static_cast<float>(Number(*it, site.Field("radius"), 0.0, kFar));
        std::fill(std::begin(s.corner), std::end(s.corner), radius);
      } else {
        const std::vector<float> c =
            Numbers(*it, site.Field("radius"), 4, "a number or [top-left, top-right, bottom-right, bottom-left]", 0.0, kFar);
        std::copy(c.begin(), c.end(), s.corner);
      }
      for (float& c : s.corner) c = std::min(c, std::min(s.half.x, s.half.y));
    }
  }

  void ReadLine(const Json& j, const Site& site, ArtShape& s) const {
    s.kind = ArtShape::Kind::Strokes;
    if (!j.contains("points")) site.Field("points").Fail("missing");
    std::vector<Vec2> path = Points(j["points"], site.Field("points"), 2);
    s.width = RequiredFloat(j, "width", site, 0.01, kFar);
    if (Bool(j, "closed", site, false)) path.push_back(path.front());

    std::vector<float> along{0.0f};
    for (size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + (path[i] - path[i - 1]).Length());
    const float total = along.back();
    float from = 0.0f, to = total;
    if (auto it = j.find("trim"); it != j.end()) {
      if (it->is_number()) {
        to = total * static_cast<float>(Number(*it, site.Field("trim"), 0.0, 1.0));
      } else {
        const std::vector<float> t = Numbers(*it, site.Field("trim"), 2, "a number or [from, to], 0..1", 0.0, 1.0);
        if (t[1] < t[0]) site.Field("trim").Fail("\"to\" comes before \"from\"");
        from = total * t[0];
        to = total * t[1];
      }
    }
    auto pointAt = [&](float d) {
      size_t i = 1;
      while (i + 1 < path.size() && along[i] < d) ++i;
      const float seg = along[i] - along[i - 1];
      const float u = seg > 0.0f ? std::clamp((d - along[i - 1]) / seg, 0.0f, 1.0f) : 0.0f;
      return path[i - 1] + (path[i] - path[i - 1]) * u;
    };
    // The part of the path between two distances along it, as segments.
    auto addPiece = [&](float a, float b) {
      if (b < a) return;
      Vec2 prev = pointAt(a);
      for (size_t i = 1; i < path.size(); ++i) {
        if (along[i] <= a) continue;
        if (along[i] >= b) break;
        s.points.push_back(prev);
        s.points.push_back(path[i]);
        prev = path[i];
      }
      s.points.push_back(prev);
      s.points.push_back(pointAt(b));
    };
    if (to <= from && !(from == to && total == 0.0f)) return;  // trimmed to nothing: paints nothing
    if (auto it = j.find("dash"); it != j.end()) {
      const std::vector<float> d = Numbers(*it, site.Field("dash"), 2, "[on, off] lengths", 0.0, kFar);
      if (!(d[0] + d[1] > 0.0f)) site.Field("dash").Fail("the dash pattern has no length");
      for (float start = 0.0f; start < to; start += d[0] + d[1]) {
        const float a = std::max(start, from), b = std::min(start + d[0], to);
        if (b >= a) addPiece(a, b);
      }
    } else {
      addPiece(from, to);
    }
  }

  void ReadLook(const Json& j, const Site& site, ArtLayer& layer) const {
    const std::string blend = j.contains("blend") ? String(j["blend"], site.Field("blend")) : "normal";
    if (blend == "normal") layer.blend = ArtLayer::Blend::Normal;
    else if (blend == "erase") layer.blend = ArtLayer::Blend::Erase;
    else if (blend == "atop") layer.blend = ArtLayer::Blend::Atop;
    else site.Field("blend").Fail("unknown blend " + Quoted(blend) + " (expected normal, erase or atop)");

    if (auto it = j.find("outline"); it != j.end()) {
      const Site os = site.Field("outline");
      RequireObject(*it, os);
      RequireKnown(*it, os, {"color", "width", "align"});
      ArtLayer::Outline o;
      if (!it->contains("color")) os.Field("color").Fail("missing");
      std::optional<ArtPaint> paint = Paint((*it)["color"], os.Field("color"));
      if (!paint) os.Field("color").Fail("an outline needs a colour");
      o.paint = *paint;
      o.width = Float(*it, "width", os, o.width, 0.01, 1000.0);
      const std::string align = it->contains("align") ? String((*it)["align"], os.Field("align")) : "inside";
      if (align == "inside") o.align = -1.0f;
      else if (align == "center") o.align = 0.0f;
      else if (align == "outside") o.align = 1.0f;
      else os.Field("align").Fail("unknown align " + Quoted(align) + " (expected inside, center or outside)");
      layer.outline = o;
    }
    if (auto it = j.find("fill"); it != j.end()) {
      layer.fill = Paint(*it, site.Field("fill"));
    } else if (layer.blend == ArtLayer::Blend::Erase) {
      layer.fill = ArtPaint::Solid(Color{});  // only its coverage counts
    } else if (!layer.outline) {
      site.Field("fill").Fail("missing: give a colour, a gradient, or \"none\" with an outline");
    }
    if (auto it = j.find("shadow"); it != j.end()) {
      const Site ss = site.Field("shadow");
      RequireObject(*it, ss);
      RequireKnown(*it, ss, {"color", "offset", "blur", "spread", "opacity"});
      ArtLayer::Shadow sh;
      if (auto c = it->find("color"); c != it->end()) sh.color = ColorOf(*c, ss.Field("color"));
      else if (auto ink = palette_.Find("ink")) sh.color = *ink;
      sh.offset = PointField(*it, "offset", ss, sh.offset);
      sh.blur = Float(*it, "blur", ss, sh.blur, 0.0, 1000.0);
      sh.spread = Float(*it, "spread", ss, sh.spread, -1000.0, 1000.0);
      sh.opacity = Float(*it, "opacity", ss, sh.opacity, 0.0, 1.0);
      layer.shadow = sh;
    }
    layer.opacity = Float(j, "opacity", site, 1.0f, 0.0, 1.0);
  }

  void ReadPlacement(const Json& j, const Site& site, ArtLayer& layer) const {
    layer.offset = PointField(j, "offset", site, {});
    layer.rotateDeg = Float(j, "rotate", site, 0.0f, -3600.0, 3600.0);
    layer.origin = PointField(j, "origin", site, layer.origin);
    if (auto it = j.find("scale"); it != j.end()) {
      if (it->is_number()) {
        const float k = static_cast<float>(Number(*it, site.Field("scale"), -1000.0, 1000.0));
        layer.scale = {k, k};
      } else {
        layer.scale = Point(*it, site.Field("scale"));
      }
      if (layer.scale.x == 0.0f || layer.scale.y == 0.0f) site.Field("scale").Fail("a scale of 0 leaves nothing to draw");
    }
    if (auto it = j.find("clip"); it != j.end()) {
      const std::vector<float> c = Numbers(*it, site.Field("clip"), 4, "[x, y, width, height]", -kFar, kFar);
      layer.clip = Rect{c[0], c[1], c[2], c[3]};
    }
  }

  // Adds the layer, or its copies along a row (or a grid), each turned a little further.
  void Repeat(const Json& j, const Site& site, const ArtLayer& layer, ArtRecipe& r) const {
    auto it = j.find("repeat");
    if (it == j.end()) {
      r.layers.push_back(layer);
      return;
    }
    const Site rs = site.Field("repeat");
    RequireObject(*it, rs);
    RequireKnown(*it, rs, {"count", "step", "rotate", "rows", "rowStep", "fills"});
    if (!it->contains("count")) rs.Field("count").Fail("missing");
    const int count = WholeField(*it, "count", rs, 1, 1, kMaxCopies);
    const int rows = WholeField(*it, "rows", rs, 1, 1, kMaxCopies);
    if (count * rows > kMaxCopies) rs.Fail("more than " + std::to_string(kMaxCopies) + " copies");
    const Vec2 step = PointField(*it, "step", rs, {});
    const Vec2 rowStep = PointField(*it, "rowStep", rs, {});
    const float rotate = Float(*it, "rotate", rs, 0.0f, -3600.0, 3600.0);
    std::vector<std::optional<ArtPaint>> fills;
    if (auto f = it->find("fills"); f != it->end()) {
      if (!f->is_array() || f->empty()) rs.Field("fills").Fail("expected a non-empty list of fills");
      for (size_t i = 0; i < f->size(); ++i) fills.push_back(Paint((*f)[i], rs.Field("fills").Index(i)));
    }
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < count; ++col) {
        ArtLayer copy = layer;
        copy.offset += step * static_cast<float>(col) + rowStep * static_cast<float>(row);
        copy.rotateDeg += rotate * static_cast<float>(col);
        if (!fills.empty()) copy.fill = fills[static_cast<size_t>(row * count + col) % fills.size()];
        r.layers.push_back(std::move(copy));
      }
    }
  }

  const ArtPalette& palette_;
  const FontCatalog& fonts_;
};

struct ParsedFile {
  std::string label;
  Json root;
};

ParsedFile ParseFile(const ArtSource& source) {
  ParsedFile f{source.label, {}};
  try {
    f.root = Json::parse(source.text);
  } catch (const Json::parse_error& e) {
    // nlohmann's message starts with its own error code, which helps nobody fixing a recipe.
    std::string what = e.what();
    if (const size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw std::runtime_error(source.label + ": not valid JSON: " + what);
  }
  const std::string& label = f.label;
  const Site top(label, "");
  RequireObject(f.root, top);
  RequireKnown(f.root, top, {"about", "palette", "templates", "sprites"});
  return f;
}

void ReadPalette(const ParsedFile& f, ArtPalette& palette, std::map<std::string, std::string>& definedIn) {
  auto it = f.root.find("palette");
  if (it == f.root.end()) return;
  const Site site(f.label, "palette");
  RequireObject(*it, site);
  for (const auto& [name, value] : it->items()) {
    const Site cs = site.Field(name);
    if (!value.is_string()) cs.Fail("expected a colour such as \"#FF6B6B\", found " + TypeName(value));
    const std::optional<Color> c = ArtPalette::ParseHex(value.get<std::string>());
    if (!c) cs.Fail("expected a colour such as \"#FF6B6B\" or \"#FF6B6B80\", found " + Quoted(value.get<std::string>()));
    if (name == "none" || name == "transparent" || name.find('@') != std::string::npos) cs.Fail("this name is reserved");
    if (!palette.Add(name, *c)) cs.Fail("already defined in " + definedIn[name]);
    definedIn[name] = f.label;
  }
}

// The entry with its template folded in: the template's fields, replaced by the entry's own;
// vars merged; "addLayers" appended to the layers.
Json Merge(const Json& entry, const Json* templates, const Site& site) {
  Json merged = Json::object();
  if (auto t = entry.find("template"); t != entry.end()) {
    const std::string name = String(*t, site.Field("template"));
    if (!templates || !templates->contains(name)) site.Field("template").Fail("unknown template " + Quoted(name));
    const Json& tmpl = (*templates)[name];
    const Site ts(site.Field("template"));
    RequireObject(tmpl, ts);
    for (const char* own : {"name", "sheet", "template"})
      if (tmpl.contains(own)) ts.Fail("template " + Quoted(name) + " gives " + Quoted(own) + ", which only an entry may");
    merged = tmpl;
  }
  for (const auto& [key, value] : entry.items()) {
    if (key == "template" || key == "addLayers") continue;
    if (key == "vars" && merged.contains("vars")) {
      if (!value.is_object()) site.Field("vars").Fail("expected an object, found " + TypeName(value));
      for (const auto& [var, v] : value.items()) merged["vars"][var] = v;
    } else {
      merged[key] = value;
    }
  }
  if (auto add = entry.find("addLayers"); add != entry.end()) {
    if (!add->is_array()) site.Field("addLayers").Fail("expected a list of layers, found " + TypeName(*add));
    Json& layers = merged["layers"];
    if (layers.is_null()) layers = Json::array();
    if (!layers.is_array()) site.Field("layers").Fail("expected a non-empty list of layers, found " + TypeName(layers));
    for (const Json& l : *add) layers.push_back(l);
  }
  return merged;
}

void ReadEntry(const Json& entry, size_t index, const ParsedFile& f, const SpriteParser& parser,
               std::vector<ArtRecipe>& out) {
  const Site bare(f.label, "sprites[" + std::to_string(index) + "]");
  RequireObject(entry, bare);
  const bool named = entry.contains("name"), sheet = entry.contains("sheet");
  if (named && sheet) bare.Fail("give either \"name\" or \"sheet\", not both");
  if (!named && !sheet) bare.Fail("missing \"name\" (or \"sheet\" and \"frames\" for numbered frames)");
  const std::string name = String(entry[named ? "name" : "sheet"], bare.Field(named ? "name" : "sheet"));
  if (name.empty()) bare.Field(named ? "name" : "sheet").Fail("empty name");
  const Site site(f.label, (named ? "sprite " : "sheet ") + Quoted(name));

  const auto templates = f.root.find("templates");
  if (templates != f.root.end()) RequireObject(*templates, Site(f.label, "templates"));
  Json merged = Merge(entry, templates == f.root.end() ? nullptr : &*templates, site);

  if (auto vars = merged.find("vars"); vars != merged.end()) {
    RequireObject(*vars, site.Field("vars"));
    const Json values = *vars;
    ForEachArtField(merged, site, [&](Json& v, const Site& s) { SubstituteVars(v, s, values); });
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
    if (!merged.contains("frames")) site.Field("frames").Fail("missing: a sheet needs its number of frames");
    frames = Whole(merged["frames"], site.Field("frames"), 1, kMaxFrames);
  } else if (merged.contains("frames")) {
    site.Field("frames").Fail("only a \"sheet\" has frames (give \"sheet\" instead of \"name\")");
  }
  const int count = std::max(frames, 1);
  for (int i = 0; i < count; ++i) {
    const Site fs = sheet ? Site(f.label, "sheet " + Quoted(name) + " frame " + std::to_string(i)) : site;
    // The last frame (a single sprite's only one) may have the merged entry itself.
    Json concrete = i + 1 == count ? std::move(merged) : merged;
    const Frame frame{i, frames};
    ForEachArtField(concrete, fs, [&](Json& v, const Site& s) { ResolveFrames(v, s, frame); });
    out.push_back(parser.Parse(concrete, fs, sheet ? name + std::to_string(i) : name, f.label));
  }
}
}  // namespace

std::vector<ArtRecipe> ArtRecipeReader::ReadFiles(const std::vector<std::filesystem::path>& files, const FontCatalog& fonts) {
  std::vector<ArtSource> sources;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the art file");
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({file.string(), text.str()});
  }
  return ReadSources(sources, fonts);
}

std::vector<ArtRecipe> ArtRecipeReader::ReadSources(const std::vector<ArtSource>& sources, const FontCatalog& fonts) {
  // Files and entries are read on all cores, then put together in the order they are written,
  // so the recipes and the fault reported (the first in that order) are those of one thread.
  std::vector<ParsedFile> files(sources.size());
  ParallelJobs::Run(sources.size(), [&](size_t i) { files[i] = ParseFile(sources[i]); });

  // Colours first, from every file, so a sprite may use any palette colour wherever it is.
  ArtPalette palette;
  std::map<std::string, std::string> colourFile;
  for (const ParsedFile& f : files) ReadPalette(f, palette, colourFile);

  // Every entry, in order; a file whose sprites are not a list stops the list where reading
  // one by one would stop.
  struct Job {
    const ParsedFile* file;
    size_t index;  // within the file's sprites
  };
  std::vector<Job> jobs;
  std::optional<std::runtime_error> listFault;
  for (const ParsedFile& f : files) {
    auto sprites = f.root.find("sprites");
    if (sprites == f.root.end()) continue;
    if (!sprites->is_array()) {
      try {
        Site(f.label, "sprites").Fail("expected a list of sprites, found " + TypeName(*sprites));
      } catch (const std::runtime_error& e) {
        listFault = e;
      }
      break;
    }
    for (size_t i = 0; i < sprites->size(); ++i) jobs.push_back({&f, i});
  }
  const SpriteParser parser(palette, fonts);
  std::vector<std::vector<ArtRecipe>> read(jobs.size());
  std::vector<std::exception_ptr> faults(jobs.size());
  ParallelJobs::Run(jobs.size(), [&](size_t k) {
    try {
      ReadEntry(jobs[k].file->root["sprites"][jobs[k].index], jobs[k].index, *jobs[k].file, parser, read[k]);
    } catch (...) {
      faults[k] = std::current_exception();
    }
  });

  std::vector<ArtRecipe> out;
  std::map<std::string, std::string, std::less<>> spriteFile;
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (faults[k]) std::rethrow_exception(faults[k]);
    const std::string& label = jobs[k].file->label;
    for (ArtRecipe& r : read[k]) {
      auto [it, added] = spriteFile.try_emplace(r.name, label);
      if (!added) throw std::runtime_error(label + ": sprite " + Quoted(r.name) + ": name already used in " + it->second);
      out.push_back(std::move(r));
    }
  }
  if (listFault) throw *listFault;
  // Letting go of the parsed files takes a while of its own: shared out as well.
  ParallelJobs::Run(files.size(), [&](size_t i) { files[i].root = Json(); });
  return out;
}

std::vector<ArtRecipe> ArtRecipeReader::ReadText(std::string_view text, const std::string& label, const FontCatalog& fonts) {
  return ReadSources({ArtSource{label, std::string(text)}}, fonts);
}
