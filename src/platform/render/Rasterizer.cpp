#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kTile = 16;
// Regions this small are painted pixel by pixel rather than split further.
constexpr int kSmallest = 4;
// Rows painted beyond a band on each side, so bleeding colour into transparent pixels (which
// looks one pixel away, twice) gives the same bytes however the sprite is cut into bands.
constexpr int kBandMargin = 2;

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul Scaled(Premul p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }
// Source over destination, both premultiplied.
Premul Over(Premul src, Premul dst) {
  const float k = 1.0f - src.a;
  return {src.r + dst.r * k, src.g + dst.g * k, src.b + dst.b * k, src.a + dst.a * k};
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Premul Premultiplied(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Where a layer sits on the canvas: canvas = origin + offset + rotate(scale * (local - origin)).
class Placement {
public:
  explicit Placement(const ArtLayer& layer) : origin_(layer.origin), offset_(layer.offset), scale_(layer.scale) {
    const float rad = layer.rotateDeg * kPi / 180.0f;
    cos_ = std::cos(rad);
    sin_ = std::sin(rad);
    // Distances shrink at most by the smaller scale, so this never overstates how far a pixel is.
    distanceScale_ = std::min(std::fabs(scale_.x), std::fabs(scale_.y));
    // Most layers are neither turned nor scaled. Then the full formula multiplies by one, adds
    // a zero and divides by one, none of which changes a value, so the shortcut gives it to the
    // bit (d is never -0, as p is a pixel centre).
    onlyMoved_ = cos_ == 1.0f && sin_ == 0.0f && scale_.x == 1.0f && scale_.y == 1.0f;
  }
  Vec2 ToLocal(Vec2 p) const {
    const Vec2 d = p - origin_ - offset_;
    if (onlyMoved_) return {origin_.x + d.x, origin_.y + d.y};
    return {origin_.x + (d.x * cos_ + d.y * sin_) / scale_.x, origin_.y + (-d.x * sin_ + d.y * cos_) / scale_.y};
  }
  Vec2 ToCanvas(Vec2 q) const {
    const Vec2 s{(q.x - origin_.x) * scale_.x, (q.y - origin_.y) * scale_.y};
    return origin_ + offset_ + Vec2{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_};
  }
  float DistanceScale() const { return distanceScale_; }

private:
  Vec2 origin_, offset_, scale_;
  float cos_ = 1, sin_ = 0, distanceScale_ = 1;
  bool onlyMoved_ = false;  // neither turned nor scaled
};

// A paint with its colours premultiplied once, rather than at every pixel.
class Sampler {
public:
  explicit Sampler(const ArtPaint& paint) : kind_(paint.kind) {
    for (const Color& c : paint.colors) colors_.push_back(Premultiplied(c));
    const size_t n = colors_.size();
    for (size_t i = 0; i < n; ++i)
      stops_.push_back(paint.stops.size() == n ? paint.stops[i] : (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f));
    start_ = paint.start;
    if (kind_ == ArtPaint::Kind::Linear) {
      const Vec2 axis = paint.end - paint.start;
      const float len2 = axis.x * axis.x + axis.y * axis.y;
      axis_ = len2 > 0.0f ? axis / len2 : Vec2{};
    }
    inverseRadius_ = paint.radius > 0.0f ? 1.0f / paint.radius : 0.0f;
    if (n < 2) kind_ = ArtPaint::Kind::Solid;
  }
  bool Solid() const { return kind_ == ArtPaint::Kind::Solid; }
  // True when moving along a canvas row never changes the colour: a linear gradient straight
  // down an unturned layer.
  bool ConstantAlongRows(float rotateDeg) const { return kind_ == ArtPaint::Kind::Linear && axis_.x == 0.0f && rotateDeg == 0.0f; }
  // The premultiplied colour at `p`, in the layer's own pixels.
  Premul At(Vec2 p) const {
    if (kind_ == ArtPaint::Kind::Solid) return colors_.front();
    const Vec2 rel = p - start_;
    const float t = Clamp01(kind_ == ArtPaint::Kind::Linear ? rel.x * axis_.x + rel.y * axis_.y : rel.Length() * inverseRadius_);
    size_t i = 0;
    while (i + 2 < colors_.size() && t > stops_[i + 1]) ++i;
    const float s0 = stops_[i], s1 = stops_[i + 1];
    const float u = s1 > s0 ? Clamp01((t - s0) / (s1 - s0)) : (t >= s1 ? 1.0f : 0.0f);
    const Premul& a = colors_[i];
    const Premul& b = colors_[i + 1];
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
  }

private:
  ArtPaint::Kind kind_;
  std::vector<Premul> colors_;
  std::vector<float> stops_;
  Vec2 start_, axis_;
  float inverseRadius_ = 0.0f;
};

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels of a width x height sprite that the box [x0, x1) x [y0, y1) touches.
PixelBox ClipToSprite(float x0, float y0, float x1, float y1, int width, int height) {
  auto lo = [](float v, int limit) { return std::max(limit, static_cast<int>(std::floor(std::max(v, -1e8f)))); };
  auto hi = [](float v, int limit) { return std::min(limit, static_cast<int>(std::ceil(std::min(v, 1e8f)))); };
  return {lo(x0, 0), lo(y0, 0), hi(x1, width), hi(y1, height)};
}

// Premultiplied float pixels of a sprite, a window of at most one row of tiles at a time, in
// storage that outlives the canvas: the pixels being composited stay in the cache and the
// next band reuses the memory.
class Canvas {
public:
  Canvas(int width, std::vector<Premul>& storage) : width_(width), px_(storage) {}
  int Width() const { return width_; }
  // Moves the window to the rows [y0, y1). Its pixels are left as they were: each tile is
  // either cleared or wholly painted by the layer that covers it.
  void Window(int y0, int y1) {
    windowTop_ = y0;
    windowBottom_ = y1;
    px_.resize(static_cast<size_t>(width_) * (y1 - y0));
  }
  // Clears the pixels [x0, x1) of every row of the window.
  void Clear(int x0, int x1) {
    for (int y = windowTop_; y < windowBottom_; ++y) std::fill(&At(x0, y), &At(x0, y) + (x1 - x0), Premul{});
  }
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }
  Premul& At(int x, int y) { return px_[static_cast<size_t>(y - windowTop_) * width_ + x]; }

private:
  int width_;
  int windowTop_ = 0, windowBottom_ = 0;
  std::vector<Premul>& px_;
};

inline void Blend(Premul& dst, Premul src, ArtLayer::Blend mode) {
  switch (mode) {
    case ArtLayer::Blend::Normal:
      dst = Over(src, dst);
      break;
    case ArtLayer::Blend::Erase:
      dst = Scaled(dst, 1.0f - src.a);
      break;
    case ArtLayer::Blend::Atop: {
      const float keep = 1.0f - src.a;
      dst = {src.r * dst.a + dst.r * keep, src.g * dst.a + dst.g * keep, src.b * dst.a + dst.b * keep, dst.a};
      break;
    }
  }
}

// Everything about a layer that does not change from pixel to pixel.
class LayerPainter {
public:
  LayerPainter(const ArtLayer& layer, int width, int height)
      : layer_(layer),
        shape_(layer.shape),
        place_(layer),
        fill_(layer.fill ? *layer.fill : ArtPaint{}),
        outline_(layer.outline ? layer.outline->paint : ArtPaint{}) {
    text_ = shape_.kind == ArtShape::Kind::Text;
    if (layer.outline) {
      // An outline is part of the drawing, so it grows and shrinks with the layer's scale.
      outlineWidth_ = layer.outline->width * place_.DistanceScale();
      bandCentre_ = layer.outline->align * outlineWidth_ * 0.5f;
      outer_ = std::max(0.0f, bandCentre_ + outlineWidth_ * 0.5f);
      // The fill ends under the middle of the band, never at the band's own anti-aliased edge:
      // there the two would blend into a fringe of fill colour outside the outline (or let the
      // background show through between them).
      fillGrow_ = bandCentre_;
    }
    if (layer.shadow) {
      const ArtLayer::Shadow& s = *layer.shadow;
      shadowColor_ = Scaled(Premultiplied(s.color), s.opacity);
      shadowReach_ = outer_ + s.spread + s.blur + 1.0f;
    }
    opaqueFill_ = layer.fill && std::all_of(layer.fill->colors.begin(), layer.fill->colors.end(), [](const Color& c) { return c.a >= 1.0f; });
    rowConstantFill_ = fill_.ConstantAlongRows(layer.rotateDeg);
    stretchedEllipse_ = shape_.kind == ArtShape::Kind::Ellipse && shape_.half.x != shape_.half.y;
    box_ = (text_ && !shape_.glyphs) ? PixelBox{} : Box(width, height);
    // Where such a layer's fill covers a tile it leaves exactly its own colour on every pixel,
    // whatever was below (an opaque colour over anything gives that colour to the bit).
    mayCover_ = !text_ && shape_.kind != ArtShape::Kind::Strokes && layer.blend == ArtLayer::Blend::Normal &&
                layer.opacity == 1.0f && opaqueFill_;
  }

  // True when the layer may touch some pixel of the sprite.
  bool Visible() const { return !box_.Empty(); }
  // True when the layer may touch some pixel of the rows [y0, y1).
  bool TouchesRows(int y0, int y1) const { return box_.y0 < y1 && y0 < box_.y1; }
  // True when painting the region [sx, ex) x [sy, ey) leaves nothing of the layers below it
  // there: the region is a whole tile (or what the window and the sprite keep of one), and
  // PaintRegion would fill all of it with an opaque fill. Then those layers need not be painted.
  bool Covers(int sx, int sy, int ex, int ey) const {
    if (!mayCover_ || sx < box_.x0 || sy < box_.y0 || ex > box_.x1 || ey > box_.y1) return false;
    const Vec2 mid{(sx + ex) * 0.5f, (sy + ey) * 0.5f};
    const float deepest = shape_.Distance(place_.ToLocal(mid)) * place_.DistanceScale() + Reach(sx, sy, ex, ey);
    const bool clearOfOutline = !layer_.outline || deepest <= bandCentre_ - outlineWidth_ * 0.5f - 0.5f;
    return deepest <= fillGrow_ - 0.5f && clearOfOutline;
  }
  // The left edge of the first tile, and the end of the last, that the layer may touch.
  int FirstTileX() const { return box_.x0 - box_.x0 % kTile; }
  int EndX() const { return box_.x1; }

  // Paints the layer's part of the tile whose top-left pixel is (tx, ty). Tiles sit on a fixed
  // grid, so a band boundary never changes which pixels share a tile.
  void PaintTile(Canvas& canvas, int tx, int ty, std::vector<int>& nearSegments) const {
    // The whole tile is measured and split, whatever rows of it the band holds; only the
    // painting keeps to the band's rows. Measures are estimates: were they taken of the band's
    // part of a tile, the bytes would depend on where the bands fall.
    const int sx = std::max(tx, box_.x0), sy = std::max(ty, box_.y0);
    const int ex = std::min(tx + kTile, box_.x1), ey = std::min(ty + kTile, box_.y1);
    if (ex <= sx || ey <= sy || ey <= canvas.WindowTop() || sy >= canvas.WindowBottom()) return;
    nearSegments.clear();
    if (shape_.kind == ArtShape::Kind::Strokes) {
      // Only the segments that come near the tile can matter to any pixel in it.
      const float k = place_.DistanceScale();
      const Vec2 mid{(sx + ex) * 0.5f, (sy + ey) * 0.5f};
      const float reach = Reach(sx, sy, ex, ey);
      const Vec2 shadowOffset = layer_.shadow ? layer_.shadow->offset : Vec2{};
      const Vec2 qi = place_.ToLocal(mid), qs = place_.ToLocal(mid - shadowOffset);
      const int segments = static_cast<int>(shape_.points.size() / 2);
      for (int s = 0; s < segments; ++s) {
        const bool ink = shape_.SegmentDistance(qi, s) * k - reach <= outer_ + 1.0f;
        const bool shadow = layer_.shadow && shape_.SegmentDistance(qs, s) * k - reach <= shadowReach_;
        if (ink || shadow) nearSegments.push_back(s);
      }
      if (nearSegments.empty()) return;
    }
    PaintRegion(canvas, sx, sy, ex, ey, nearSegments);
  }

private:
  // How far a pixel of the region may be from its middle, in the units distances are measured
  // in. The distances of stretched ellipses are estimates, so they get some slack.
  float Reach(int sx, int sy, int ex, int ey) const {
    const float halfDiagonal = 0.5f * Vec2{static_cast<float>(ex - sx), static_cast<float>(ey - sy)}.Length();
    return stretchedEllipse_ ? halfDiagonal * 1.25f + 1.0f : halfDiagonal;
  }

  // The distance changes no faster than the pixel moves, so the middle of a region tells
  // whether the region lies wholly outside the shape, or wholly inside it clear of the outline.
  // Regions that are neither are split, down to a few pixels, and only those are painted pixel
  // by pixel: every path gives the same bytes.
  void PaintRegion(Canvas& canvas, int sx, int sy, int ex, int ey, const std::vector<int>& nearSegments) const {
    if (ey <= canvas.WindowTop() || sy >= canvas.WindowBottom()) return;  // none of it in this band
    const Vec2 shadowOffset = layer_.shadow ? layer_.shadow->offset : Vec2{};
    bool inkNear = true, shadowNear = layer_.shadow.has_value();
    if (!text_) {
      const float k = place_.DistanceScale();
      const Vec2 mid{(sx + ex) * 0.5f, (sy + ey) * 0.5f};
      const float reach = Reach(sx, sy, ex, ey);
      const float dInk = Distance(place_.ToLocal(mid), nearSegments) * k;
      inkNear = dInk - reach <= outer_ + 1.0f;
      if (shadowNear) shadowNear = Distance(place_.ToLocal(mid - shadowOffset), nearSegments) * k - reach <= shadowReach_;
      if (!inkNear && !shadowNear) return;
      const float deepest = dInk + reach;
      const bool clearOfOutline = !layer_.outline || deepest <= bandCentre_ - outlineWidth_ * 0.5f - 0.5f;
      // Deep inside an outline with no fill (a window frame, a ring on a rug) nothing shows.
      if (!layer_.fill && clearOfOutline && !shadowNear) return;
      if (layer_.fill && deepest <= fillGrow_ - 0.5f && clearOfOutline && (opaqueFill_ || !shadowNear)) {
        PaintInside(canvas, sx, std::max(sy, canvas.WindowTop()), ex, std::min(ey, canvas.WindowBottom()));
        return;
      }
      if (ex - sx > kSmallest || ey - sy > kSmallest) {
        const int mx = sx + (ex - sx + 1) / 2, my = sy + (ey - sy + 1) / 2;
        PaintRegion(canvas, sx, sy, mx, my, nearSegments);
        if (mx < ex) PaintRegion(canvas, mx, sy, ex, my, nearSegments);
        if (my < ey) PaintRegion(canvas, sx, my, mx, ey, nearSegments);
        if (mx < ex && my < ey) PaintRegion(canvas, mx, my, ex, ey, nearSegments);
        return;
      }
    }
    for (int y = std::max(sy, canvas.WindowTop()); y < std::min(ey, canvas.WindowBottom()); ++y) {
      for (int x = sx; x < ex; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        Premul c;
        if (shadowNear) c = ShadowAt(p - shadowOffset, nearSegments);
        if (inkNear) c = InkAt(p, c, nearSegments);
        if (c.a <= 0.0f) continue;
        Blend(canvas.At(x, y), Scaled(c, layer_.opacity), layer_.blend);
      }
    }
  }

  // A tile the fill covers wholly and nothing else of the layer shows in: the same colours the
  // pixel-by-pixel path gives there, without measuring any distance.
  void PaintInside(Canvas& canvas, int sx, int sy, int ex, int ey) const {
    const bool solid = fill_.Solid();
    if (solid || rowConstantFill_) {
      // The commonest case by far (backgrounds, panels, the insides of everything): one colour
      // a row. A top-to-bottom gradient on an unturned layer gives every pixel of a row the
      // same colour, to the bit, so it is worked out once a row; a solid fill once.
      Premul c;
      for (int y = sy; y < ey; ++y) {
        if (y == sy || !solid) c = Scaled(Over(fill_.At(solid ? Vec2{} : place_.ToLocal({sx + 0.5f, y + 0.5f})), Premul{}), layer_.opacity);
        if (c.a > 0.0f) BlendRow(&canvas.At(sx, y), ex - sx, c);
      }
      return;
    }
    for (int y = sy; y < ey; ++y) {
      for (int x = sx; x < ex; ++x) {
        const Premul c = Scaled(Over(fill_.At(place_.ToLocal({x + 0.5f, y + 0.5f})), Premul{}), layer_.opacity);
        if (c.a <= 0.0f) continue;
        Premul& dst = canvas.At(x, y);
        // Opaque over anything is itself, which Over gives without reading what is below (a
        // tile this layer covers is not cleared first).
        if (c.a == 1.0f && layer_.blend == ArtLayer::Blend::Normal) dst = c;
        else Blend(dst, c, layer_.blend);
      }
    }
  }

  // Composites one colour over the n pixels from `row` on, each blend in a loop of its own.
  void BlendRow(Premul* row, int n, Premul c) const {
    const float keep = 1.0f - c.a;
    switch (layer_.blend) {
      case ArtLayer::Blend::Normal:
        if (keep == 0.0f) std::fill(row, row + n, c);  // what Over gives, without reading
        else for (int i = 0; i < n; ++i) row[i] = Over(c, row[i]);
        break;
      case ArtLayer::Blend::Erase:
        for (int i = 0; i < n; ++i) row[i] = Scaled(row[i], keep);
        break;
      case ArtLayer::Blend::Atop:
        for (int i = 0; i < n; ++i) Blend(row[i], c, ArtLayer::Blend::Atop);
        break;
    }
  }

  float Distance(Vec2 q, const std::vector<int>& nearSegments) const {
    return shape_.kind == ArtShape::Kind::Strokes ? shape_.StrokeDistance(q, nearSegments) : shape_.Distance(q);
  }

  // The pixels the layer may touch: its shape's box placed on the canvas, grown by the outline
  // and the anti-aliased rim, plus the same for its shadow.
  PixelBox Box(int width, int height) const {
    const Rect b = shape_.Bounds();
    const Vec2 corners[4] = {{b.x, b.y}, {b.x + b.w, b.y}, {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec2& q : corners) {
      const Vec2 c = place_.ToCanvas(q);
      x0 = std::min(x0, c.x);
      y0 = std::min(y0, c.y);
      x1 = std::max(x1, c.x);
      y1 = std::max(y1, c.y);
    }
    const float grow = outer_ + 1.5f;
    float bx0 = x0 - grow, by0 = y0 - grow, bx1 = x1 + grow, by1 = y1 + grow;
    if (layer_.shadow) {
      const ArtLayer::Shadow& s = *layer_.shadow;
      const float g = grow + s.blur + std::max(0.0f, s.spread);
      bx0 = std::min(bx0, x0 - g + s.offset.x);
      by0 = std::min(by0, y0 - g + s.offset.y);
      bx1 = std::max(bx1, x1 + g + s.offset.x);
      by1 = std::max(by1, y1 + g + s.offset.y);
    }
    if (layer_.clip) {
      const Rect& c = *layer_.clip;
      bx0 = std::max(bx0, c.x);
      by0 = std::max(by0, c.y);
      bx1 = std::min(bx1, c.x + c.w);
      by1 = std::min(by1, c.y + c.h);
    }
    return ClipToSprite(bx0, by0, bx1, by1, width, height);
  }

  Premul ShadowAt(Vec2 p, const std::vector<int>& nearSegments) const {
    const Vec2 q = place_.ToLocal(p);
    float cover;
    if (text_) {
      if (!shape_.glyphShadow) return {};
      cover = shape_.glyphShadow->Sample(q.x - shape_.glyphShadowAt.x, q.y - shape_.glyphShadowAt.y);
    } else {
      const ArtLayer::Shadow& s = *layer_.shadow;
      const float d = Distance(q, nearSegments) * place_.DistanceScale() - outer_ - s.spread;
      if (s.blur > 0.0f) {
        const float t = Clamp01((s.blur - d) / (2.0f * s.blur));
        cover = t * t * (3.0f - 2.0f * t);
      } else {
        cover = Clamp01(0.5f - d);
      }
    }
    return cover > 0.0f ? Scaled(shadowColor_, cover) : Premul{};
  }

  Premul InkAt(Vec2 p, Premul below, const std::vector<int>& nearSegments) const {
    const Vec2 q = place_.ToLocal(p);
    Premul c = below;
    if (text_) {
      // A glyph outline is the glyph grown fatter, so it goes under the letters.
      if (layer_.outline && shape_.glyphOutline) {
        const float cover = shape_.glyphOutline->Sample(q.x - shape_.glyphOutlineAt.x, q.y - shape_.glyphOutlineAt.y);
        if (cover > 0.0f) c = Over(Scaled(outline_.At(q), cover), c);
      }
      if (layer_.fill) {
        const float cover = shape_.glyphs->Sample(q.x - shape_.glyphsAt.x, q.y - shape_.glyphsAt.y);
        if (cover > 0.0f) c = Over(Scaled(fill_.At(q), cover), c);
      }
      return c;
    }
    const float d = Distance(q, nearSegments) * place_.DistanceScale();
    if (layer_.fill) {
      const float cover = Clamp01(0.5f - (d - fillGrow_));
      if (cover > 0.0f) c = Over(Scaled(fill_.At(q), cover), c);
    }
    if (layer_.outline) {
      const float band = std::fabs(d - bandCentre_) - outlineWidth_ * 0.5f;
      const float cover = Clamp01(0.5f - band);
      if (cover > 0.0f) c = Over(Scaled(outline_.At(q), cover), c);
    }
    return c;
  }

  const ArtLayer& layer_;
  const ArtShape& shape_;
  Placement place_;
  Sampler fill_;
  Sampler outline_;
  bool text_ = false;
  bool opaqueFill_ = false;
  bool rowConstantFill_ = false;
  bool stretchedEllipse_ = false;
  bool mayCover_ = false;
  float outlineWidth_ = 0.0f;
  float bandCentre_ = 0.0f;
  float outer_ = 0.0f;
  float fillGrow_ = 0.0f;
  Premul shadowColor_;
  float shadowReach_ = 0.0f;
  PixelBox box_;  // the pixels of the sprite the layer may touch
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Straight-alpha bytes of the canvas row y into `out`; marks which pixels have any colour.
// Returns true when some pixel is wholly clear.
bool ConvertRow(Canvas& canvas, int y, uint8_t* out, uint8_t* coloured) {
  const Premul* in = &canvas.At(0, y);
  const int width = canvas.Width();
  bool anyClear = false;
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, lane for lane the same float steps as ToByte below, so the bytes do
  // not depend on which path a pixel takes.
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  auto bytes = [&](__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(v, zero), one), scale), half)); };
  for (; x + 4 <= width; x += 4) {
    __m128 r = _mm_loadu_ps(&in[x].r), g = _mm_loadu_ps(&in[x + 1].r), b = _mm_loadu_ps(&in[x + 2].r), a = _mm_loadu_ps(&in[x + 3].r);
    _MM_TRANSPOSE4_PS(r, g, b, a);
    const __m128i ab = bytes(a);
    const __m128i clear = _mm_cmpeq_epi32(ab, _mm_setzero_si128());
    // Clear pixels are written as zero whatever their colour says; their lanes may divide by 0.
    const __m128 inv = _mm_div_ps(one, a);
    const __m128i rb = bytes(_mm_mul_ps(r, inv)), gb = bytes(_mm_mul_ps(g, inv)), bb = bytes(_mm_mul_ps(b, inv));
    // Each lane holds one byte of one pixel; shifted into place they make the pixels' words.
    __m128i px = _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi32(gb, 8)), _mm_or_si128(_mm_slli_epi32(bb, 16), _mm_slli_epi32(ab, 24)));
    px = _mm_andnot_si128(clear, px);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), px);
    // One byte a pixel, 1 where it has colour.
    const __m128i clearBytes = _mm_packs_epi16(_mm_packs_epi32(clear, clear), _mm_setzero_si128());
    const int colouredBytes = _mm_cvtsi128_si32(_mm_andnot_si128(clearBytes, _mm_set1_epi8(1)));
    std::memcpy(coloured + x, &colouredBytes, 4);
    anyClear |= _mm_movemask_ps(_mm_castsi128_ps(clear)) != 0;
  }
#endif
  for (; x < width; ++x) {
    const Premul& c = in[x];
    uint8_t* o = out + 4 * x;
    const uint8_t a = ToByte(c.a);
    coloured[x] = a != 0;
    if (a == 0) {
      anyClear = true;
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    const float inv = 1.0f / c.a;
    o[0] = ToByte(c.r * inv);
    o[1] = ToByte(c.g * inv);
    o[2] = ToByte(c.b * inv);
    o[3] = a;
  }
  return anyClear;
}

// Rows of straight-alpha bytes, some in the sprite and some in scratch memory (the rows
// painted beyond a band), with which of their pixels have any colour.
struct ByteRows {
  int width = 0;
  std::vector<uint8_t*> row;
  std::vector<uint8_t> coloured, across;
  std::vector<std::pair<size_t, uint32_t>> bled;
};

// Fully transparent pixels take the colour of their covered neighbours, two rings deep, so a
// renderer that filters the texture does not blend a dark fringe into every edge.
void BleedIntoTransparent(ByteRows& rows) {
  const int width = rows.width, height = static_cast<int>(rows.row.size());
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<uint8_t>& coloured = rows.coloured;
  std::vector<uint8_t>& across = rows.across;
  std::vector<std::pair<size_t, uint32_t>>& bled = rows.bled;
  across.resize(count);
  for (int ring = 0; ring < 2; ++ring) {
    // Whether a coloured pixel is beside, along the row; then whether one is in the 3x3.
    for (int y = 0; y < height; ++y) {
      const uint8_t* c = &coloured[static_cast<size_t>(y) * width];
      uint8_t* a = &across[static_cast<size_t>(y) * width];
      if (width == 1) {
        a[0] = c[0];
        continue;
      }
      a[0] = c[0] | c[1];
      for (int x = 1; x + 1 < width; ++x) a[x] = c[x - 1] | c[x] | c[x + 1];
      a[width - 1] = c[width - 2] | c[width - 1];
    }
    bled.clear();
    for (int y = 0; y < height; ++y) {
      const size_t row = static_cast<size_t>(y) * width;
      const uint8_t* up = y > 0 ? &across[row - width] : &across[row];
      const uint8_t* down = y + 1 < height ? &across[row + width] : &across[row];
      for (int x = 0; x < width; ++x) {
        // Most pixels are inside the ink or far from it: eight of those are passed over at once.
        if (x + 8 <= width) {
          uint64_t c, a, u, d;
          std::memcpy(&c, &coloured[row + x], 8);
          std::memcpy(&a, &across[row + x], 8);
          std::memcpy(&u, up + x, 8);
          std::memcpy(&d, down + x, 8);
          if (((a | u | d) & ~c) == 0) {
            x += 7;
            continue;
          }
        }
        const size_t i = row + x;
        if (coloured[i] || !(across[i] | up[x] | down[x])) continue;
        unsigned sum[3] = {0, 0, 0}, n = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
          const uint8_t* line = rows.row[ny];
          for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
            if (!coloured[static_cast<size_t>(ny) * width + nx]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += line[4 * nx + k];
            ++n;
          }
        }
        bled.push_back({i, (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16});
      }
    }
    // Written after the ring is worked out, so no pixel of the ring feeds another. A pixel
    // that borrowed black stays clear for the next ring, as its bytes are all zero.
    for (const auto& [i, rgb] : bled) {
      uint8_t* p = rows.row[i / width] + 4 * (i % width);
      p[0] = static_cast<uint8_t>(rgb);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb >> 16);
      coloured[i] = rgb != 0;
    }
  }
}
}  // namespace

SpriteImage Rasterizer::Blank(const ArtRecipe& recipe) {
  SpriteImage img;
  img.name = recipe.name;
  img.width = recipe.width;
  img.height = recipe.height;
  img.pivot = recipe.pivot;
  img.pixelsPerUnit = recipe.pixelsPerUnit;
  for (int i = 0; i < 4; ++i) img.border[i] = recipe.border[i];
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  return img;
}

// The painters of a recipe's visible layers, bottom first.
struct Rasterizer::Layers {
  std::vector<LayerPainter> painters;
};

struct Rasterizer::Buffers {
  std::vector<Premul> canvas;
  std::vector<int> segments;
  std::vector<size_t> from;  // for each tile of a row, the first layer painted on it
  std::vector<uint8_t> margin;  // bytes of the rows painted beyond the band
  ByteRows rows;
};

Rasterizer::Rasterizer() : buffers_(std::make_unique<Buffers>()) {}
Rasterizer::~Rasterizer() = default;

std::shared_ptr<const Rasterizer::Layers> Rasterizer::Prepare(const ArtRecipe& recipe) {
  auto layers = std::make_shared<Layers>();
  layers->painters.reserve(recipe.layers.size());
  for (const ArtLayer& layer : recipe.layers) {
    layers->painters.emplace_back(layer, recipe.width, recipe.height);
    if (!layers->painters.back().Visible()) layers->painters.pop_back();
  }
  return layers;
}

void Rasterizer::RenderRows(const ArtRecipe& recipe, int firstRow, int endRow, SpriteImage& image) {
  Rasterizer painter;
  painter.PaintRows(recipe, firstRow, endRow, image);
}

void Rasterizer::PaintRows(const ArtRecipe& recipe, int firstRow, int endRow, SpriteImage& image) {
  PaintRows(*Prepare(recipe), firstRow, endRow, image);
}

void Rasterizer::PaintRows(const Layers& layers, int firstRow, int endRow, SpriteImage& image) {
  firstRow = std::max(0, firstRow);
  endRow = std::min(image.height, endRow);
  if (endRow <= firstRow) return;
  Buffers& buf = *buffers_;
  const int width = image.width;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const int top = std::max(0, firstRow - kBandMargin), bottom = std::min(image.height, endRow + kBandMargin);
  Canvas canvas(width, buf.canvas);
  const std::vector<LayerPainter>& painters = layers.painters;

  ByteRows& rows = buf.rows;
  rows.width = width;
  rows.row.assign(static_cast<size_t>(bottom - top), nullptr);
  rows.coloured.resize(static_cast<size_t>(width) * (bottom - top));
  buf.margin.resize(static_cast<size_t>(firstRow - top + bottom - endRow) * rowBytes);
  for (int y = top, m = 0; y < bottom; ++y)
    rows.row[y - top] = y >= firstRow && y < endRow ? &image.rgba[y * rowBytes] : &buf.margin[rowBytes * m++];

  // Paints the rows [y0, y1), one row of tiles at a time: within it, layer by layer over only
  // the tiles each layer reaches. Every pixel still gets its layers bottom first, and that
  // order is all its bytes depend on. Returns true when some pixel is left wholly clear.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t>& from = buf.from;
  from.resize(static_cast<size_t>((width + kTile - 1) / kTile));
  auto paint = [&](int y0, int y1) {
    bool anyClear = false;
    for (int ty = y0 - y0 % kTile; ty < y1; ty += kTile) {
      const int wy0 = std::max(ty, y0), wy1 = std::min(ty + kTile, y1);
      canvas.Window(wy0, wy1);
      // The topmost layer that covers each tile wholly: the layers below it are not painted
      // there, and the tile need not be cleared first. Asked of the whole tile, never of the
      // rows of it this band holds: the answer is an estimate, and it must be the same however
      // the sprite is cut into bands, or the bytes would depend on the cut.
      const int tileBottom = std::min(ty + kTile, image.height);
      std::fill(from.begin(), from.end(), kNone);
      for (size_t p = 0; p < painters.size(); ++p) {
        const LayerPainter& painter = painters[p];
        if (!painter.TouchesRows(wy0, wy1)) continue;
        for (int tx = painter.FirstTileX(); tx < painter.EndX(); tx += kTile)
          if (painter.Covers(tx, ty, std::min(tx + kTile, width), tileBottom)) from[tx / kTile] = p;
      }
      for (size_t t = 0; t < from.size(); ++t) {
        if (from[t] != kNone) continue;
        from[t] = 0;
        canvas.Clear(static_cast<int>(t) * kTile, std::min(static_cast<int>(t + 1) * kTile, width));
      }
      for (size_t p = 0; p < painters.size(); ++p) {
        const LayerPainter& painter = painters[p];
        if (!painter.TouchesRows(wy0, wy1)) continue;
        for (int tx = painter.FirstTileX(); tx < painter.EndX(); tx += kTile)
          if (p >= from[tx / kTile]) painter.PaintTile(canvas, tx, ty, buf.segments);
      }
      for (int y = wy0; y < wy1; ++y)
        anyClear |= ConvertRow(canvas, y, rows.row[y - top], &rows.coloured[static_cast<size_t>(y - top) * width]);
    }
    return anyClear;
  };
  // The rows beyond the band are only looked at when colour bleeds into clear pixels of the
  // band; a band with none (a room background) leaves them unpainted.
  if (paint(firstRow, endRow)) {
    if (top < firstRow) paint(top, firstRow);
    if (endRow < bottom) paint(endRow, bottom);
    BleedIntoTransparent(rows);
  }
}

SpriteImage Rasterizer::Render(const ArtRecipe& recipe) {
  SpriteImage img = Blank(recipe);
  RenderRows(recipe, 0, recipe.height, img);
  return img;
}
