#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ArtMask.h"
#include "platform/runtime/Vec2.h"

// The outline of one layer in the layer's own pixels (x right, y down), as a signed distance:
// negative inside, positive outside, so edges are anti-aliased by their distance to the pixel
// and outlines and shadows come from the same function. Text is the exception: its coverage
// comes from glyph masks baked with the fonts before painting.
struct ArtShape {
  enum class Kind { Rect, Ellipse, Polygon, Strokes, Arc, Heart, Text };

  // Signed distance from `p` to the edge (not for Text): exact, so it changes no faster than p
  // moves, except for stretched ellipses, where it is an estimate that is close near the edge.
  // Rounded boxes and circles are most of what is painted, so they are worked out here, where
  // the painter can have them inline.
  float Distance(Vec2 p) const {
    if (kind == Kind::Rect) return RoundedBoxDistance(p - center);
    if (kind == Kind::Ellipse && half.x == half.y) return (p - center).Length() - half.x;
    return OtherDistance(p);
  }
  // Distance to the Strokes segments with the given indices only (the ones near a tile).
  float StrokeDistance(Vec2 p, const std::vector<int>& segments) const;
  // Distance to Strokes segment `s` alone.
  float SegmentDistance(Vec2 p, int s) const;
  // The box the shape's ink lies in: x, y of the top-left corner and the size.
  Rect Bounds() const;

  Kind kind = Kind::Rect;
  Vec2 center;             // Rect, Ellipse, Arc, Heart, Text (the middle of the ink)
  Vec2 half;               // Rect: half size; Ellipse: radii; Heart: (height, height)
  float corner[4] = {};    // Rect radii: top-left, top-right, bottom-right, bottom-left
  float radius = 0.0f;     // Arc: outer radius
  float inner = 0.0f;      // Arc: inner radius (0: a pie)
  float startDeg = 0.0f;   // Arc: degrees clockwise from 12 o'clock
  float endDeg = 360.0f;
  float width = 0.0f;      // Strokes: line width (round caps)
  float round = 0.0f;      // Polygon: grown by this much, which rounds its corners
  std::vector<Vec2> points;          // Polygon: the corners; Strokes: segment ends, two a segment
  // Text: what to write, baked into masks by ArtGlyphs; the masks' top-left corners sit at the
  // matching *At position.
  std::string text;
  std::string font;
  int fontSize = 0;
  std::shared_ptr<const ArtMask> glyphs, glyphOutline, glyphShadow;
  Vec2 glyphsAt, glyphOutlineAt, glyphShadowAt;

private:
  // `p` from the middle of a Rect. Each quadrant has its own radius; y grows downwards, so
  // y > 0 is the bottom half.
  float RoundedBoxDistance(Vec2 p) const {
    const float r = p.x > 0.0f ? (p.y > 0.0f ? corner[2] : corner[1]) : (p.y > 0.0f ? corner[3] : corner[0]);
    const float qx = std::fabs(p.x) - half.x + r, qy = std::fabs(p.y) - half.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::min(std::max(qx, qy), 0.0f) + std::sqrt(ox * ox + oy * oy) - r;
  }
  float OtherDistance(Vec2 p) const;
};
