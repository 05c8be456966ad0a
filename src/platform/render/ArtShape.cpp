/*
 * Measures how far a point lies from a shape's edge, negative inside, and finds the box the shape
 * covers. The inline Distance answers rects and circles itself and sends the other kinds to
 * OtherDistance, which picks a helper by kind and hands it the point, taken relative to the centre
 * except for polygons and strokes. Strokes can also be measured for a chosen set of segments.
 * Bounds works from the same fields, so a change to a shape's geometry has to be made in both
 * places.
 */
#include "platform/render/ArtShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kPi = 3.14159265358979f;
// The heart below is drawn in a unit where its tip is at y = 0 and its lobes reach this high.
constexpr float kHeartHeight = 1.10355f;
// The lobes are circles about (0.25, 0.75) with radius sqrt(2) / 4 = 0.35355, which gives both
// constants: 0.75 + 0.35355 high and 0.25 + 0.35355 wide.
constexpr float kHeartHalfWidth = 0.60355f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Stays squared so that callers can take the minimum over many segments and pay for one square
// root. A segment of no length counts as the point `a`, which the round caps turn into a dot.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 e = b - a, w = p - a;
  const float len2 = Dot(e, e);
  const float t = len2 > 0.0f ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = w - e * t;
  return Dot(d, d);
}

float Ellipse(Vec2 p, Vec2 r) {
  if (r.x == r.y) return p.Length() - r.x;
  // First-order estimate: the implicit function over its gradient. Close to the true distance
  // near the edge, which is where anti-aliasing looks.
  const float k0 = Vec2{p.x / r.x, p.y / r.y}.Length();
  const float k1 = Vec2{p.x / (r.x * r.x), p.y / (r.y * r.y)}.Length();
  // At the exact centre both k0 and k1 are 0 and the quotient below would be 0 / 0.
  if (k1 <= 0.0f) return -std::min(r.x, r.y);
  return k0 * (k0 - 1.0f) / k1;
}

float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  const size_t n = v.size();
  float d2 = Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    d2 = std::min(d2, SegmentDistance2(p, v[i], v[j]));
    // Even-odd crossing test along +x decides inside or out.
    const Vec2 e = v[j] - v[i], w = p - v[i];
    // The half-open test (>= at one end, < at the other) counts a corner shared by two edges once,
    // and a horizontal edge never flips the sign.
    const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
  }
  return sign * std::sqrt(d2);
}

// Signed distance to the wedge between two angles (degrees clockwise from 12 o'clock).
float Wedge(Vec2 p, float startDeg, float endDeg) {
  const float span = std::clamp(endDeg - startDeg, 0.0f, 360.0f);
  const float mid = (startDeg + endDeg) * 0.5f * kPi / 180.0f;
  const float half = span * 0.5f * kPi / 180.0f;
  // Turn the wedge's middle to point up, then look at it in y-up axes folded onto x >= 0.
  const float c = std::cos(mid), s = std::sin(mid);
  const Vec2 r{p.x * c + p.y * s, -p.x * s + p.y * c};
  const Vec2 u{std::fabs(r.x), -r.y};
  const Vec2 edge{std::sin(half), std::cos(half)};
  // `cross` is negative on the inner side of the edge ray, also when the wedge is wider than 180
  // degrees. Behind the apex (`along` <= 0) the nearest point is the apex itself. For 0 to 90
  // degrees and p = (1, -1), u is (0, 1.414) and the result is -1.
  const float cross = u.x * edge.y - u.y * edge.x;
  const float along = Dot(u, edge);
  const float dist = along > 0.0f ? std::fabs(cross) : u.Length();
  return cross <= 0.0f ? -dist : dist;
}

float Heart(Vec2 p, float height) {
  const float unit = height / kHeartHeight;
  // Flips y up and moves the origin from the middle to the tip: p.y = height / 2 becomes 0, and
  // p.y = -height / 2 becomes kHeartHeight.
  Vec2 q{std::fabs(p.x) / unit, -p.y / unit + kHeartHeight * 0.5f};
  float d;
  if (q.y + q.x > 1.0f) {
    d = (q - Vec2{0.25f, 0.75f}).Length() - std::sqrt(2.0f) / 4.0f;
  } else {
    const float m = 0.5f * std::max(q.x + q.y, 0.0f);
    const Vec2 a = q - Vec2{0.0f, 1.0f}, b = q - Vec2{m, m};
    // Below the lobe the edge is either the notch at (0, 1) or the straight side along x = y,
    // whichever is nearer.
    d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * (q.x - q.y > 0.0f ? 1.0f : -1.0f);
  }
  return d * unit;
}
}  // namespace

float ArtShape::OtherDistance(Vec2 p) const {
  switch (kind) {
    case Kind::Rect:
      return RoundedBoxDistance(p - center);
    case Kind::Ellipse:
      return Ellipse(p - center, half);
    case Kind::Polygon:
      // Polygon reads v[0] unchecked, so too few corners must be caught here; the huge distance
      // means nothing is covered.
      return points.size() < 3 ? std::numeric_limits<float>::max() : Polygon(p, points) - round;
    case Kind::Strokes: {
      float d2 = std::numeric_limits<float>::max();
      for (size_t i = 0; i + 1 < points.size(); i += 2) d2 = std::min(d2, SegmentDistance2(p, points[i], points[i + 1]));
      return std::sqrt(d2) - width * 0.5f;
    }
    case Kind::Arc: {
      const Vec2 rel = p - center;
      const float len = rel.Length();
      float d = len - radius;
      if (inner > 0.0f) d = std::max(d, inner - len);
      // A full turn must skip the wedge: its two sides would meet in one ray with distance 0 and
      // show as a seam.
      if (endDeg - startDeg < 360.0f) d = std::max(d, Wedge(rel, startDeg, endDeg));
      return d;
    }
    case Kind::Heart:
      return Heart(p - center, half.y);
    case Kind::Text:
      break;
  }
  return std::numeric_limits<float>::max();
}

// The indices count segments, not points: segment s runs from points[2s] to points[2s + 1], with
// no range check. An empty list gives a huge distance, so nothing is covered.
float ArtShape::StrokeDistance(Vec2 p, const std::vector<int>& segments) const {
  float d2 = std::numeric_limits<float>::max();
  for (int s : segments) d2 = std::min(d2, SegmentDistance2(p, points[2 * s], points[2 * s + 1]));
  return std::sqrt(d2) - width * 0.5f;
}

float ArtShape::SegmentDistance(Vec2 p, int s) const {
  return std::sqrt(SegmentDistance2(p, points[2 * s], points[2 * s + 1])) - width * 0.5f;
}

Rect ArtShape::Bounds() const {
  auto around = [](const std::vector<Vec2>& pts, float grow) {
    if (pts.empty()) return Rect{};
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Vec2& q : pts) {
      x0 = std::min(x0, q.x);
      y0 = std::min(y0, q.y);
      x1 = std::max(x1, q.x);
      y1 = std::max(y1, q.y);
    }
    return Rect{x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
  };
  switch (kind) {
    case Kind::Rect:
    case Kind::Ellipse:
      return {center.x - half.x, center.y - half.y, 2 * half.x, 2 * half.y};
    case Kind::Polygon:
      return around(points, round);
    case Kind::Strokes:
      return around(points, width * 0.5f);
    case Kind::Arc:
      // The whole circle's box, even for a narrow pie, which keeps the middle of the box on the
      // arc's centre.
      return {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    case Kind::Heart: {
      const float unit = half.y / kHeartHeight;
      return {center.x - kHeartHalfWidth * unit, center.y - half.y * 0.5f, 2 * kHeartHalfWidth * unit, half.y};
    }
    case Kind::Text: {
      std::vector<Vec2> corners;
      auto add = [&](const std::shared_ptr<const ArtMask>& m, Vec2 at) {
        // Masks that are not baked are skipped; with none at all the box is empty.
        if (!m) return;
        corners.push_back(at);
        corners.push_back(at + Vec2{static_cast<float>(m->width), static_cast<float>(m->height)});
      };
      add(glyphs, glyphsAt);
      add(glyphOutline, glyphOutlineAt);
      add(glyphShadow, glyphShadowAt);
      return around(corners, 0.0f);
    }
  }
  return {};
}
