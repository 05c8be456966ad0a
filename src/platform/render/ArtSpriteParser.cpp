/*
 * Builds an ArtRecipe from an entry in which templates, vars and frames are already resolved.
 * Parse reads the size first, because borders are checked against it and shapes are placed by it,
 * then appends the layers bottom first. A layer passes through its shape, its look, its placement
 * and finally Repeat, which stores it once or as many copies. The entry's own "scale" comes last,
 * since it rewrites the finished layers, copies included.
 */
#include "platform/render/ArtSpriteParser.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/ArtPalette.h"
#include "platform/render/ArtValues.h"

namespace {
// Limits that catch a typo before it eats memory or time: no sprite of ours is near them.
constexpr int kMaxSide = 4096;
constexpr int kMaxCopies = 4096;
const NumberRange kFar = NumberRange::Between(-ArtValues::kFar, ArtValues::kFar);
const NumberRange kAngle = NumberRange::Between(-3600.0, 3600.0);

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// The palette and the font catalog are kept by reference, so both must outlive the parser.
ArtSpriteParser::ArtSpriteParser(const ArtPalette& palette, const FontCatalog& fonts)
    : palette_(palette), paints_(palette), shapes_(fonts) {}

ArtRecipe ArtSpriteParser::Parse(DataObject j, std::string name, const std::string& file) const {
  // Some of these keys, such as "name", "sheet" and "vars", are accepted but not read here: the
  // final name comes in as an argument.
  j.OnlyKeys({"about", "name", "sheet", "frames", "vars", "size", "scale", "pivot", "pixelsPerUnit", "border", "layers"});
  ArtRecipe r;
  r.name = std::move(name);
  r.file = file;
  if (!j.Has("size")) j.Fail("size", "missing: expected [width, height]");
  const DataValue size = j.Get("size");
  if (!size.Json().is_array() || size.Json().size() != 2)
    size.Fail("expected [width, height], not " + DataValue::Shown(size.Json()));
  const DataArray wh = size.Array();
  r.width = wh.At(0).Int(1, kMaxSide);
  r.height = wh.At(1).Int(1, kMaxSide);
  r.pivot = ArtValues::PointOr(j, "pivot", r.pivot);
  r.pixelsPerUnit = j.FloatOr("pixelsPerUnit", r.pixelsPerUnit, NumberRange::Between(0.01, 100000.0));
  if (std::optional<DataValue> border = j.Find("border")) ReadBorder(*border, r);

  if (!j.Has("layers")) j.Fail("layers", "missing: expected a non-empty list of layers");
  const DataValue layers = j.Get("layers");
  if (!layers.Json().is_array() || layers.Json().empty())
    layers.Fail("expected a non-empty list of layers, not " + DataValue::Shown(layers.Json()));
  // A repeated layer adds several entries to r.layers, so the index in messages is the one written
  // in the file, not the one in the recipe.
  for (size_t i = 0; i < layers.Json().size(); ++i)
    ReadLayer(DataValue(layers.Json()[i], j.Where().Part("layer " + std::to_string(i))).Object(), r);
  if (std::optional<DataValue> scale = j.Find("scale")) ScaleAll(scale->Float(NumberRange::Between(0.01, 100.0)), r);
  return r;
}

// Leaves the recipe's size, pivot and border alone: a drawing made for 32 x 32 with scale 2 needs
// a "size" of [64, 64].
void ArtSpriteParser::ScaleAll(float k, ArtRecipe& r) {
  for (ArtLayer& l : r.layers) {
    // The origin stays in the layer's own pixels, so the offset must make up for it. With k = 2,
    // origin (8, 8) and offset (1, 0), the new offset is (10, 8), which puts the origin at (18,
    // 16), twice its old place of (9, 8).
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

void ArtSpriteParser::ReadBorder(const DataValue& v, ArtRecipe& r) const {
  const NumberRange side = NumberRange::Between(0.0, kMaxSide);
  if (v.Json().is_number()) {
    const float b = v.Float(side);
    for (float& s : r.border) s = b;
  } else {
    const std::vector<float> b = ArtValues::Numbers(v, 4, "a number or [left, bottom, right, top]", side);
    std::copy(b.begin(), b.end(), r.border);
  }
  // The order is left, bottom, right, top, so 0 and 2 go with the width and 1 and 3 with the
  // height. Borders that exactly meet are allowed; a single 5 on a sprite 8 wide is refused.
  if (r.border[0] + r.border[2] > r.width || r.border[1] + r.border[3] > r.height)
    v.Fail("the borders are wider than the sprite");
}

void ArtSpriteParser::ReadLayer(DataObject j, ArtRecipe& r) const {
  ArtLayer layer;
  // The shape reader refuses names that are neither here nor the shape's own, so a field added to
  // ReadLook, ReadPlacement or Repeat must be added to this list too.
  shapes_.Read(j,
               {"about", "shape", "fill", "outline", "shadow", "opacity", "blend", "offset", "rotate", "scale", "origin",
                "clip", "repeat"},
               r.width, r.height, layer.shape);
  // A layer turns and scales about its own middle unless told otherwise (a wheel's segments
  // turn about the wheel's).
  const ArtShape& s = layer.shape;
  // Text has no glyph masks yet, so its bounds would be empty and its centre is used instead. For
  // other shapes it is the middle of the box, which can differ from "center": an upright triangle
  // of radius 10 turns about a point 2.5 above it.
  layer.origin = s.kind == ArtShape::Kind::Text ? s.center : s.Bounds().Center();
  ReadLook(j, layer);
  ReadPlacement(j, layer);
  Repeat(j, layer, r);
}

// Blend and outline are read before the fill because they decide whether a missing fill is
// allowed.
void ArtSpriteParser::ReadLook(DataObject& j, ArtLayer& layer) const {
  const std::optional<DataValue> blendValue = j.Find("blend");
  const std::string blend = blendValue ? blendValue->String() : "normal";
  if (blend == "normal") layer.blend = ArtLayer::Blend::Normal;
  else if (blend == "erase") layer.blend = ArtLayer::Blend::Erase;
  else if (blend == "atop") layer.blend = ArtLayer::Blend::Atop;
  else blendValue->Fail("unknown blend " + Quoted(blend) + " (expected normal, erase or atop)");

  if (std::optional<DataValue> outline = j.Find("outline")) {
    DataObject o = outline->Object();
    o.OnlyKeys({"color", "width", "align"});
    ArtLayer::Outline line;
    if (!o.Has("color")) o.Fail("color", "missing: an outline needs a colour");
    const DataValue color = o.Get("color");
    // The result is empty when the value stands for no paint; a fill may be that, an outline may
    // not.
    std::optional<ArtPaint> paint = paints_.Paint(color);
    if (!paint) color.Fail("an outline needs a colour");
    line.paint = *paint;
    line.width = o.FloatOr("width", line.width, NumberRange::Between(0.01, 1000.0));
    const std::optional<DataValue> alignValue = o.Find("align");
    const std::string align = alignValue ? alignValue->String() : "inside";
    if (align == "inside") line.align = -1.0f;
    else if (align == "center") line.align = 0.0f;
    else if (align == "outside") line.align = 1.0f;
    else alignValue->Fail("unknown align " + Quoted(align) + " (expected inside, center or outside)");
    layer.outline = line;
  }
  if (std::optional<DataValue> fill = j.Find("fill")) {
    layer.fill = paints_.Paint(*fill);
  } else if (layer.blend == ArtLayer::Blend::Erase) {
    layer.fill = ArtPaint::Solid(Color{});  // only its coverage counts
  } else if (!layer.outline) {
    j.Fail("fill", "missing: give a colour, a gradient, or \"none\" with an outline");
  }
  if (std::optional<DataValue> shadow = j.Find("shadow")) {
    DataObject sh = shadow->Object();
    sh.OnlyKeys({"color", "offset", "blur", "spread", "opacity"});
    ArtLayer::Shadow cast;
    // The colour falls back to the palette's "ink", and to the default in ArtLayer::Shadow if the
    // palette has none.
    if (std::optional<DataValue> c = sh.Find("color")) cast.color = paints_.Colour(*c);
    else if (auto ink = palette_.Find("ink")) cast.color = *ink;
    cast.offset = ArtValues::PointOr(sh, "offset", cast.offset);
    cast.blur = sh.FloatOr("blur", cast.blur, NumberRange::Between(0.0, 1000.0));
    cast.spread = sh.FloatOr("spread", cast.spread, NumberRange::Between(-1000.0, 1000.0));
    cast.opacity = sh.FloatOr("opacity", cast.opacity, NumberRange::Between(0.0, 1.0));
    layer.shadow = cast;
  }
  layer.opacity = j.FloatOr("opacity", 1.0f, NumberRange::Between(0.0, 1.0));
}

void ArtSpriteParser::ReadPlacement(DataObject& j, ArtLayer& layer) const {
  layer.offset = ArtValues::PointOr(j, "offset", {});
  layer.rotateDeg = j.FloatOr("rotate", 0.0f, kAngle);
  // ReadLayer has already put the shape's middle in layer.origin, and it stays when the field is
  // absent.
  layer.origin = ArtValues::PointOr(j, "origin", layer.origin);
  if (std::optional<DataValue> scale = j.Find("scale")) {
    if (scale->Json().is_number()) {
      const float k = scale->Float(NumberRange::Between(-1000.0, 1000.0));
      layer.scale = {k, k};
    } else {
      layer.scale = ArtValues::Point(*scale);
    }
    // Negative scales pass and mirror the layer, so [-1, 1] flips it left to right.
    if (layer.scale.x == 0.0f || layer.scale.y == 0.0f) scale->Fail("a scale of 0 leaves nothing to draw");
  }
  if (std::optional<DataValue> clip = j.Find("clip")) {
    const std::vector<float> c = ArtValues::Numbers(*clip, 4, "[x, y, width, height]", kFar);
    layer.clip = Rect{c[0], c[1], c[2], c[3]};
  }
}

// Runs after the look and placement are complete, because the copies start from the finished
// layer. "fills" therefore doesn't replace the layer's own "fill": ReadLook has already asked for
// one.
void ArtSpriteParser::Repeat(DataObject& j, const ArtLayer& layer, ArtRecipe& r) const {
  const std::optional<DataValue> repeat = j.Find("repeat");
  if (!repeat) {
    r.layers.push_back(layer);
    return;
  }
  DataObject rs = repeat->Object();
  rs.OnlyKeys({"count", "step", "rotate", "rows", "rowStep", "fills"});
  const int count = rs.Int("count", 1, kMaxCopies);
  const int rows = rs.IntOr("rows", 1, 1, kMaxCopies);
  // Both factors are at most 4096, so the product can't overflow an int.
  if (count * rows > kMaxCopies) rs.Fail("more than " + std::to_string(kMaxCopies) + " copies");
  const Vec2 step = ArtValues::PointOr(rs, "step", {});
  const Vec2 rowStep = ArtValues::PointOr(rs, "rowStep", {});
  const float rotate = rs.FloatOr("rotate", 0.0f, kAngle);
  // An entry may be empty, which leaves that copy without a fill.
  std::vector<std::optional<ArtPaint>> fills;
  if (std::optional<DataValue> f = rs.Find("fills")) {
    if (!f->Json().is_array() || f->Json().empty())
      f->Fail("expected a non-empty list of fills, not " + DataValue::Shown(f->Json()));
    const DataArray list = f->Array();
    for (size_t i = 0; i < list.size(); ++i) fills.push_back(paints_.Paint(list.At(i)));
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < count; ++col) {
      ArtLayer copy = layer;
      // Copy 0 stays where the layer is. With step [10, 0] and rowStep [0, 12], column 2 of row 1
      // moves by (20, 12).
      copy.offset += step * static_cast<float>(col) + rowStep * static_cast<float>(row);
      // Turning depends on the column alone, so each row starts again at the layer's own angle.
      copy.rotateDeg += rotate * static_cast<float>(col);
      // Fills go by the running number of the copy and don't restart with a row: with 3 columns
      // and 2 fills, row 1 begins at copy 3 and takes fill 1, giving a checkerboard.
      if (!fills.empty()) copy.fill = fills[static_cast<size_t>(row * count + col) % fills.size()];
      r.layers.push_back(std::move(copy));
    }
  }
}
