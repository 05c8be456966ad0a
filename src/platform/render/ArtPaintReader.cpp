/*
 * Turns JSON values into colours and fills, with the palette resolving the colour text. A value
 * that is not an object is read as a single colour, unless it is "none", which gives no paint at
 * all. An object must describe one gradient, whose geometry is read first, then its colours, then
 * its stops. Faults are reported through the value they concern, and the code after each Fail
 * relies on it not returning.
 */
#include "platform/render/ArtPaintReader.h"

#include <algorithm>
#include <string>

#include "platform/io/DataObject.h"
#include "platform/render/ArtPalette.h"
#include "platform/render/ArtValues.h"

Color ArtPaintReader::Colour(const DataValue& v) const {
  const std::string text = v.String();
  const std::optional<Color> c = palette_.Parse(text);
  if (!c)
    v.Fail("unknown colour \"" + text + "\" (a palette name, \"#RRGGBB\" or \"#RRGGBBAA\", optionally \"@alpha\")");
  return *c;
}

std::optional<ArtPaint> ArtPaintReader::Paint(const DataValue& v) const {
  const nlohmann::json& j = v.Json();
  if (j.is_string() && j.get_ref<const std::string&>() == "none") return std::nullopt;
  if (!j.is_object()) return ArtPaint::Solid(Colour(v));
  DataObject g = v.Object();
  g.OnlyKeys({"linear", "radial", "colors", "stops"});
  ArtPaint p;
  // Equal answers mean both keys or neither, and both cases are refused.
  if (g.Has("linear") == g.Has("radial")) g.Fail("a gradient is either \"linear\" or \"radial\"");
  const NumberRange far = NumberRange::Between(-ArtValues::kFar, ArtValues::kFar);
  if (std::optional<DataValue> linear = g.Find("linear")) {
    const std::vector<float> e = ArtValues::Numbers(*linear, 4, "[x0, y0, x1, y1]", far);
    p.kind = ArtPaint::Kind::Linear;
    p.start = {e[0], e[1]};
    p.end = {e[2], e[3]};
  } else {
    const DataValue radial = g.Get("radial");
    const std::vector<float> e = ArtValues::Numbers(radial, 3, "[x, y, radius]", far);
    p.kind = ArtPaint::Kind::Radial;
    p.start = {e[0], e[1]};
    p.radius = e[2];
    // Written as a negated test so that NaN is refused too; the message points at the third
    // number, not the whole list.
    if (!(p.radius > 0.0f)) radial.Array().At(2).Fail("the radius must be above 0");
  }
  if (!g.Has("colors")) g.Fail("colors", "missing: expected a list of at least two colours");
  const DataValue colors = g.Get("colors");
  if (!colors.Json().is_array() || colors.Json().size() < 2)
    colors.Fail("expected a list of at least two colours, not " + DataValue::Shown(colors.Json()));
  const DataArray list = colors.Array();
  // A new ArtPaint already holds one default colour, which would otherwise stay in front of the
  // listed ones.
  p.colors.clear();
  for (size_t i = 0; i < list.size(); ++i) p.colors.push_back(Colour(list.At(i)));
  if (std::optional<DataValue> stops = g.Find("stops")) {
    // The colours must be read by now, since their number sets how many stops are expected. Equal
    // neighbours such as 0, 0.5, 0.5, 1 pass.
    p.stops = ArtValues::Numbers(*stops, p.colors.size(), "one stop (0..1) a colour", NumberRange::Between(0, 1));
    if (!std::is_sorted(p.stops.begin(), p.stops.end())) stops->Fail("the stops must not go down");
  }
  g.NoOtherKeys();
  return p;
}
