/*
 * Turns the JSON fields of a layer into the geometry that ArtShape measures. Several shape names
 * share one kind: circles are ellipses with equal radii, regular polygons and stars become corner
 * lists, rings and pies become arcs, and a line becomes separate segments with its trim and dashes
 * already cut. Read checks the field names of the chosen shape first, then reads the values,
 * leaving rects and lines to their own methods. Points are appended, so the ArtShape passed in has
 * to be a fresh one. Faults end the reading through Fail, which throws.
 */
#include "platform/render/ArtShapeReader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ArtValues.h"
#include "platform/render/FontCatalog.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// The lower limit keeps radii and heart heights above 0, since the distance functions divide by
// them.
const NumberRange kSize = NumberRange::Between(0.01, ArtValues::kFar);
const NumberRange kDistance = NumberRange::Between(0.0, ArtValues::kFar);
const NumberRange kAngle = NumberRange::Between(-3600.0, 3600.0);

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// `common` has to include "shape" itself, because the loop goes over all keys of the layer.
void Known(const DataObject& j, const std::string& shape, std::initializer_list<std::string_view> common,
           std::initializer_list<std::string_view> own) {
  for (auto it = j.Json().begin(); it != j.Json().end(); ++it) {
    // A misspelt field would otherwise be ignored and the sprite quietly come out wrong.
    const std::string& key = it.key();
    if (std::find(common.begin(), common.end(), key) != common.end()) continue;
    if (std::find(own.begin(), own.end(), key) != own.end()) continue;
    j.Fail("unknown field " + Quoted(key) + " for a " + Quoted(shape) + " layer");
  }
}
}  // namespace

void ArtShapeReader::Read(DataObject& j, std::initializer_list<std::string_view> common, int width, int height,
                          ArtShape& s) const {
  const std::string shape = j.String("shape");
  const Vec2 middle{width * 0.5f, height * 0.5f};
  auto known = [&](std::initializer_list<std::string_view> own) { Known(j, shape, common, own); };

  if (shape == "rect") {
    known({"box", "center", "size", "radius"});
    ReadRect(j, middle, s);
  } else if (shape == "circle" || shape == "ellipse") {
    const bool circle = shape == "circle";
    if (circle) known({"center", "radius"});
    else known({"center", "radii"});
    // Equal radii let ArtShape::Distance take its inline circle branch; unequal ones go through
    // the ellipse estimate.
    s.kind = ArtShape::Kind::Ellipse;
    s.center = ArtValues::PointOr(j, "center", middle);
    if (circle) {
      const float radius = j.Float("radius", kSize);
      s.half = {radius, radius};
    } else {
      if (!j.Has("radii")) j.Fail("radii", "missing: expected [rx, ry]");
      const std::vector<float> radii = ArtValues::Numbers(j.Get("radii"), 2, "[rx, ry]", kSize);
      s.half = {radii[0], radii[1]};
    }
  } else if (shape == "polygon") {
    known({"points", "round"});
    s.kind = ArtShape::Kind::Polygon;
    if (!j.Has("points")) j.Fail("points", "missing: expected a list of [x, y] points");
    s.points = ArtValues::Points(j.Get("points"), 3);
    s.round = j.FloatOr("round", 0.0f, kDistance);
  } else if (shape == "regular" || shape == "star") {
    const bool star = shape == "star";
    if (star) known({"center", "radius", "inner", "tips", "angle", "round"});
    else known({"center", "radius", "sides", "angle", "round"});
    s.kind = ArtShape::Kind::Polygon;
    const Vec2 c = ArtValues::PointOr(j, "center", middle);
    const float radius = j.Float("radius", kSize);
    // The radius is read first because it is the upper limit here: a star's inner corners may
    // reach the outer circle but not pass it.
    const float inner = star ? j.Float("inner", NumberRange::Between(0.0, radius)) : radius;
    const int corners = star ? j.IntOr("tips", 5, 3, 64) : j.Int("sides", 3, 64);
    const float angle = j.FloatOr("angle", 0.0f, kAngle);
    // A star has an inner corner after each tip, so 5 tips make 10 points, 36 degrees apart, with
    // the odd ones on the inner radius.
    const int n = star ? corners * 2 : corners;
    for (int k = 0; k < n; ++k) {
      const float a = (angle + 360.0f * k / n) * kPi / 180.0f;
      const float rad = (star && k % 2 == 1) ? inner : radius;
      // Angle 0 points up and angles run clockwise; the cosine is subtracted because y grows
      // downwards. Four sides with radius 10 about (16, 16) give (16, 6), (26, 16), (16, 26) and
      // (6, 16).
      s.points.push_back({c.x + rad * std::sin(a), c.y - rad * std::cos(a)});
    }
    s.round = j.FloatOr("round", 0.0f, kDistance);
  } else if (shape == "line") {
    known({"points", "width", "closed", "dash", "trim"});
    ReadLine(j, s);
  } else if (shape == "ring" || shape == "pie") {
    const bool ring = shape == "ring";
    if (ring) known({"center", "radius", "width", "start", "end"});
    else known({"center", "radius", "inner", "start", "end"});
    s.kind = ArtShape::Kind::Arc;
    s.center = ArtValues::PointOr(j, "center", middle);
    s.radius = j.Float("radius", kSize);
    // A ring's width is measured inwards from its outer radius: radius 10 and width 3 leave an
    // inner radius of 7. A width equal to the radius leaves 0, a full disc.
    s.inner = ring ? s.radius - j.Float("width", NumberRange::Between(0.01, s.radius))
                   : j.FloatOr("inner", 0.0f, NumberRange::Between(0.0, s.radius));
    s.startDeg = j.FloatOr("start", 0.0f, kAngle);
    // Without "end" the arc is a full turn from wherever it starts, so a start of 90 gives an end
    // of 450.
    s.endDeg = j.FloatOr("end", s.startDeg + 360.0f, kAngle);
    if (!(s.endDeg > s.startDeg && s.endDeg - s.startDeg <= 360.0f))
      j.Fail("end", "expected an angle after \"start\" and at most 360 degrees past it");
  } else if (shape == "heart") {
    known({"center", "size"});
    s.kind = ArtShape::Kind::Heart;
    s.center = ArtValues::PointOr(j, "center", middle);
    const float h = j.Float("size", kSize);
    // The distance and bounds code reads half.y as the full height of a heart, so it is not halved
    // here.
    s.half = {h, h};
  } else if (shape == "text") {
    known({"text", "font", "fontSize", "center"});
    s.kind = ArtShape::Kind::Text;
    // Just the request is stored here; the glyph masks stay null until they are baked. Checking
    // the font name now lets the message point at the "font" field.
    s.text = j.String("text", EmptyText::Refused);
    const std::optional<DataValue> font = j.Find("font");
    s.font = font ? font->String() : "DejaVuSans-Bold";
    if (!fonts_.Knows(s.font)) j.Fail("font", "unknown font " + Quoted(s.font));
    s.fontSize = j.Int("fontSize", 4, 1024);
    s.center = ArtValues::PointOr(j, "center", middle);
  } else {
    j.Get("shape").Fail("unknown shape " + Quoted(shape) +
                        " (expected rect, circle, ellipse, polygon, regular, star, line, ring, pie, heart or text)");
  }
}

void ArtShapeReader::ReadRect(DataObject& j, Vec2 middle, ArtShape& s) const {
  s.kind = ArtShape::Kind::Rect;
  if (j.Has("box") && (j.Has("center") || j.Has("size"))) j.Fail("box", "give either \"box\" or \"center\" and \"size\"");
  if (std::optional<DataValue> box = j.Find("box")) {
    const std::vector<float> b =
        ArtValues::Numbers(*box, 4, "[x, y, width, height]", NumberRange::Between(-ArtValues::kFar, ArtValues::kFar));
    // The shared range allows negative numbers because x and y may lie outside the sprite, so the
    // size needs its own check.
    if (!(b[2] > 0 && b[3] > 0)) box->Fail("the width and height must be above 0");
    // [10, 20, 30, 40] becomes centre (25, 40) and half size (15, 20).
    s.center = {b[0] + b[2] * 0.5f, b[1] + b[3] * 0.5f};
    s.half = {b[2] * 0.5f, b[3] * 0.5f};
  } else if (std::optional<DataValue> size = j.Find("size")) {
    const std::vector<float> wh = ArtValues::Numbers(*size, 2, "[width, height]", kSize);
    s.center = ArtValues::PointOr(j, "center", middle);
    s.half = {wh[0] * 0.5f, wh[1] * 0.5f};
  } else {
    // A rect without a place fills the sprite: the usual first layer.
    s.center = middle;
    s.half = middle;
  }
  if (std::optional<DataValue> radius = j.Find("radius")) {
    if (radius->Json().is_number()) {
      std::fill(std::begin(s.corner), std::end(s.corner), radius->Float(kDistance));
    } else {
      const std::vector<float> c =
          ArtValues::Numbers(*radius, 4, "a number or [top-left, top-right, bottom-right, bottom-left]", kDistance);
      std::copy(c.begin(), c.end(), s.corner);
    }
    // A corner's arc must fit in its quadrant, so an oversized radius is cut down rather than
    // refused: 50 on a 40 x 20 rect becomes 10 and gives a pill.
    for (float& c : s.corner) c = std::min(c, std::min(s.half.x, s.half.y));
  }
}

// Works in distances along the path: `along` holds each point's distance from the start, trim
// picks a range of it, and dashes cut that range into pieces. For (0,0), (3,4), (3,10) `along` is
// 0, 5, 11.
void ArtShapeReader::ReadLine(DataObject& j, ArtShape& s) const {
  s.kind = ArtShape::Kind::Strokes;
  if (!j.Has("points")) j.Fail("points", "missing: expected a list of [x, y] points");
  std::vector<Vec2> path = ArtValues::Points(j.Get("points"), 2);
  s.width = j.Float("width", kSize);
  // Closing comes before measuring, so trim and dashes also run over the closing side.
  if (j.BoolOr("closed", false)) path.push_back(path.front());

  std::vector<float> along{0.0f};
  for (size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + (path[i] - path[i - 1]).Length());
  const float total = along.back();
  float from = 0.0f, to = total;
  if (std::optional<DataValue> trim = j.Find("trim")) {
    if (trim->Json().is_number()) {
      to = total * trim->Float(NumberRange::Between(0, 1));
    } else {
      const std::vector<float> t =
          ArtValues::Numbers(*trim, 2, "a number or [from, to], 0..1", NumberRange::Between(0, 1));
      if (t[1] < t[0]) trim->Fail("\"to\" comes before \"from\"");
      from = total * t[0];
      to = total * t[1];
    }
  }
  // Needs a path of at least two points. A distance past the end stays on the last segment and is
  // clamped to its end, and repeated points (seg = 0) don't divide by zero. On the path above, 5.5
  // lies in the second segment at (3, 4.5).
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
      // Corners at or outside the ends are left out, so pointAt supplies both ends. From 2 to 8 on
      // that path gives (1.2, 1.6) to (3, 4) and (3, 4) to (3, 7).
      if (along[i] <= a) continue;
      if (along[i] >= b) break;
      s.points.push_back(prev);
      s.points.push_back(path[i]);
      prev = path[i];
    }
    s.points.push_back(prev);
    s.points.push_back(pointAt(b));
  };
  const std::optional<DataValue> dash = j.Find("dash");
  std::vector<float> d;
  if (dash) {
    d = ArtValues::Numbers(*dash, 2, "[on, off] lengths", kDistance);
    // The loop below steps by this sum and would never end with 0. An "on" of 0 alone is fine and
    // makes dots.
    if (!(d[0] + d[1] > 0.0f)) dash->Fail("the dash pattern has no length");
  }
  // The exception is a path whose points all coincide: undashed, it goes on to addPiece and
  // becomes a single dot.
  if (to <= from && !(from == to && total == 0.0f)) return;  // trimmed to nothing: paints nothing
  if (dash) {
    // Dashes are counted from the start of the path, not of the trimmed part, so changing the trim
    // doesn't slide them. With [4, 2] and a trim from 3 to 11, the pieces are 3 to 4 and 6 to 10.
    for (float start = 0.0f; start < to; start += d[0] + d[1]) {
      const float a = std::max(start, from), b = std::min(start + d[0], to);
      if (b >= a) addPiece(a, b);
    }
  } else {
    addPiece(from, to);
  }
}
