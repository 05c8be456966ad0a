/*
 * Feeds small JSON art descriptions, held in memory as path and text pairs, to the recipe reader
 * and checks either the recipes that come out or the exact text of the error thrown. One helper
 * wraps a fragment in a file with a shared palette and returns its recipes; the other runs a list
 * of sources and turns a thrown error into a string. A table of faulty fragments goes through the
 * second helper, one test per row, and a smaller table checks how values change over the frames of
 * a sheet. The remaining tests cover what spans several sources or layers: pooled colours, name
 * clashes, which of several faults is reported, templates, repeats and cut lines. No test depends
 * on another having run.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"

namespace {

// A bare member without outer braces, so that a helper can put it first in an object and add more
// members after it. The length matters: two rows of the broken table expect a column number. With
// the opening brace and the comma and space that follow, 72 characters come before the body, so
// the stray comma, 13th in its body, is reported at column 85. Adding or renaming a colour here
// shifts both columns.
const char* const kPalette = R"("palette": {"white": "#FFFFFF", "coral": "#FF6B6B", "sky": "#4DABF7"})";

// The body must be one or more complete JSON members, such as "sprites": [...], with no braces
// around them and no comma in front. An error is not caught here, so a fragment that fails to read
// fails the calling test with the exception's message.
std::vector<ArtRecipe> Read(const std::string& body) {
  return ArtRecipeReader::ReadText("{" + std::string(kPalette) + ", " + body + "}", "data/art/test.json", FontCatalog());
}

// Takes the sources in the order they are to be read, which several tests rely on when they expect
// an earlier or a later path in the message.
std::string ErrorOf(const std::vector<ArtSource>& sources) {
  try {
    // The recipes are dropped, since the error is the result here. The catalogue is a
    // default-built one, and the table's "unknown font" row expects it not to know the name
    // "Comic".
    ArtRecipeReader::ReadSources(sources, FontCatalog());
  } catch (const std::runtime_error& e) {
    // Copies the message into a string before the exception is destroyed at the end of the
    // handler. Another kind of exception is not caught and fails the test by itself.
    return e.what();
  }
  // Reached when reading succeeds. The text matches no expected message, so a fault that goes
  // unnoticed shows up as a readable mismatch rather than as an empty string.
  return "(no error)";
}

// One row of the table below. The pointers refer to string literals, which last for the whole run,
// so rows can be copied freely while the test framework stores them.
struct BrokenCase {
  // Also becomes the end of the test's name, with everything but letters and digits turned into
  // underscores. Two rows must therefore differ in more than punctuation: "no fill" and "no-fill"
  // would give the same name, which the framework rejects.
  const char* what;
  const char* body;     // the file, after its palette
  const char* message;  // the whole message
};

// Needs no set-up of its own; it exists to tie the test body to the row type.
class ArtRecipeBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ArtRecipeBroken, SaysWhereInOneLine) {
  const BrokenCase& c = GetParam();
  // Compares the complete message, so a change of wording in the reader, even in a list of allowed
  // names, has to be made in the rows too. The left side is a std::string, which makes this a
  // comparison of text and not of two pointers.
  EXPECT_EQ(ErrorOf({{"data/art/ui.json", "{" + std::string(kPalette) + ", " + c.body + "}"}}), c.message);
}

// Indexes in the messages count from zero: the misspelt shape is the third layer and is reported
// as "layer 2", and keys [1, 2, -1] over three frames fail at "frame 2". Sheet names are expanded
// before the clash check, so "Stamp_" with 3 frames gives Stamp_0 to Stamp_2 and meets the sprite
// Stamp_1. A border of 5 on a sprite 8 wide fails because both sides together take 10. The 1e400
// row expects column 156, where the number's first character stands: 72 characters before the body
// plus 84 within it.
INSTANTIATE_TEST_SUITE_P(
    Art, ArtRecipeBroken,
    ::testing::Values(
        BrokenCase{"unknown shape",
                   R"("sprites": [{"name": "Btn_OK", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}, {"shape": "rect", "fill": "white"},
                       {"shape": "hexagonn", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "Btn_OK" layer 2: shape: unknown shape "hexagonn" (expected rect, circle, ellipse, polygon, regular, star, line, ring, pie, heart or text))"},
        BrokenCase{"unknown colour", R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "corall"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill: unknown colour "corall" (a palette name, "#RRGGBB" or "#RRGGBBAA", optionally "@alpha"))"},
        BrokenCase{"unknown colour in a gradient",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": {"linear": [0, 0, 8, 0], "colors": ["white", "skyy"]}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill.colors[1]: unknown colour "skyy" (a palette name, "#RRGGBB" or "#RRGGBBAA", optionally "@alpha"))"},
        BrokenCase{"unknown outline colour",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "outline": {"color": "ink"}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: outline.color: unknown colour "ink" (a palette name, "#RRGGBB" or "#RRGGBBAA", optionally "@alpha"))"},
        BrokenCase{"bad alpha", R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white@2"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill: unknown colour "white@2" (a palette name, "#RRGGBB" or "#RRGGBBAA", optionally "@alpha"))"},
        BrokenCase{"missing size", R"("sprites": [{"name": "A", "layers": [{"shape": "rect", "fill": "white"}]}])", R"(data/art/ui.json: sprite "A": size: missing: expected [width, height])"},
        BrokenCase{"size of the wrong type", R"("sprites": [{"name": "A", "size": "big", "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": size: expected [width, height], not "big")"},
        BrokenCase{"fractional size", R"("sprites": [{"name": "A", "size": [8.5, 8], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": size[0]: expected a whole number from 1 to 4096, not 8.5)"},
        BrokenCase{"radius of the wrong type",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "circle", "radius": "4", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: radius: expected a number from 0.01 to 100000, not "4")"},
        BrokenCase{"missing radius", R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "circle", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: radius: missing: expected a number from 0.01 to 100000)"},
        BrokenCase{"misspelt field",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "circle", "raduis": 3, "radius": 3, "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: unknown field "raduis" for a "circle" layer)"},
        BrokenCase{"field of another shape",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "inner": 3, "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: unknown field "inner" for a "rect" layer)"},
        BrokenCase{"misspelt sprite field", R"("sprites": [{"name": "A", "size": [8, 8], "pivott": [0, 0], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": unknown field "pivott")"},
        BrokenCase{"no layers", R"("sprites": [{"name": "A", "size": [8, 8]}])", R"(data/art/ui.json: sprite "A": layers: missing: expected a non-empty list of layers)"},
        BrokenCase{"no fill", R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect"}]}])", R"(data/art/ui.json: sprite "A" layer 0: fill: missing: give a colour, a gradient, or "none" with an outline)"},
        BrokenCase{"duplicate name",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]},
                                  {"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": name already used in data/art/ui.json)"},
        BrokenCase{"sheet frame clashing with a sprite",
                   R"("sprites": [{"name": "Stamp_1", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]},
                                  {"sheet": "Stamp_", "frames": 3, "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "Stamp_1": name already used in data/art/ui.json)"},
        BrokenCase{"no name", R"("sprites": [{"size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]}])", R"(data/art/ui.json: sprites[0]: missing "name" (or "sheet" and "frames" for numbered frames))"},
        BrokenCase{"name and sheet", R"("sprites": [{"name": "A", "sheet": "A", "frames": 2, "size": [8, 8], "layers": []}])",
                   R"(data/art/ui.json: sprites[0]: give either "name" or "sheet", not both)"},
        BrokenCase{"sheet without frames", R"("sprites": [{"sheet": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sheet "A": frames: missing: a sheet needs its number of frames)"},
        BrokenCase{"frames without a sheet", R"("sprites": [{"name": "A", "frames": 4, "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": frames: only a "sheet" has frames (give "sheet" instead of "name"))"},
        BrokenCase{"animated value in a single sprite",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "circle", "radius": {"tween": [1, 3]}, "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: radius: a value that changes from frame to frame needs a sheet ("sheet" and "frames"))"},
        BrokenCase{"tween of mismatched shapes",
                   R"("sprites": [{"sheet": "A", "frames": 2, "size": [8, 8], "layers": [{"shape": "circle", "center": {"tween": [[1, 2], 3]}, "radius": 2, "fill": "white"}]}])",
                   R"(data/art/ui.json: sheet "A" frame 0 layer 0: center.tween: both ends must be numbers, or lists of numbers of one shape)"},
        BrokenCase{"unknown ease",
                   R"("sprites": [{"sheet": "A", "frames": 2, "size": [8, 8], "layers": [{"shape": "circle", "radius": {"tween": [1, 3], "ease": "bounce"}, "fill": "white"}]}])",
                   R"(data/art/ui.json: sheet "A" frame 0 layer 0: radius.ease: unknown ease "bounce" (expected linear, in, out or inOut))"},
        BrokenCase{"a fault in one frame names the frame",
                   R"("sprites": [{"sheet": "A", "frames": 3, "size": [8, 8], "layers": [{"shape": "circle", "radius": {"keys": [1, 2, -1]}, "fill": "white"}]}])",
                   R"(data/art/ui.json: sheet "A" frame 2 layer 0: radius: expected a number from 0.01 to 100000, not -1.0)"},
        BrokenCase{"unknown template", R"("sprites": [{"name": "A", "template": "buton"}])", R"(data/art/ui.json: sprite "A": template: unknown template "buton")"},
        BrokenCase{"unknown var", R"("templates": {"t": {"size": [8, 8], "layers": [{"shape": "rect", "fill": "$base"}]}},
                       "sprites": [{"name": "A", "template": "t", "vars": {"bsae": "white"}}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill: unknown var "$base")"},
        BrokenCase{"unknown blend", R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "blend": "multiply"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: blend: unknown blend "multiply" (expected normal, erase or atop))"},
        BrokenCase{"unknown outline align",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "outline": {"color": "coral", "align": "around"}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: outline.align: unknown align "around" (expected inside, center or outside))"},
        BrokenCase{"gradient of one colour",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": {"linear": [0, 0, 8, 0], "colors": ["white"]}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill.colors: expected a list of at least two colours, not ["white"])"},
        BrokenCase{"stops going down",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": {"linear": [0, 0, 8, 0], "colors": ["white", "sky"], "stops": [1, 0]}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: fill.stops: the stops must not go down)"},
        BrokenCase{"borders wider than the sprite", R"("sprites": [{"name": "A", "size": [8, 8], "border": 5, "layers": [{"shape": "rect", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A": border: the borders are wider than the sprite)"},
        BrokenCase{"unknown font",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "text", "text": "WIN", "fontSize": 12, "font": "Comic", "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: font: unknown font "Comic")"},
        BrokenCase{"pie ending before it starts",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "pie", "radius": 3, "start": 90, "end": 45, "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: end: expected an angle after "start" and at most 360 degrees past it)"},
        BrokenCase{"polygon of two points",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "polygon", "points": [[0, 0], [4, 4]], "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: points: expected at least 3 points)"},
        BrokenCase{"point of the wrong type",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "line", "points": [[0, 0], [4, "x"]], "width": 2, "fill": "white"}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: points[1][1]: expected a number from -100000 to 100000, not "x")"},
        BrokenCase{"repeat without a count",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "repeat": {"step": [2, 0]}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: repeat.count: missing: expected a whole number from 1 to 4096)"},
        BrokenCase{"number beyond any field",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "circle", "radius": 1e400, "fill": "white"}]}])",
                   "data/art/ui.json: line 1, column 156: sprites[0].layers[0].radius: not valid JSON: the number 1e400 is "
                   "too large"},
        BrokenCase{"field written twice",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "fill": "sky"}]}])",
                   "data/art/ui.json: sprites[0].layers[0].fill: written twice in one object; keep one"},
        BrokenCase{"misspelt outline field",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "outline": {"color": "sky", "widht": 2}}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: outline: unknown field "widht")"},
        BrokenCase{"opacity out of range",
                   R"("sprites": [{"name": "A", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "opacity": 1.5}]}])",
                   R"(data/art/ui.json: sprite "A" layer 0: opacity: expected a number from 0 to 1, not 1.5)"},
        BrokenCase{"unknown top level field", R"("sprites": [], "about": "", "templates": {}, "x": 1)", R"(data/art/ui.json: unknown field "x")"},
        BrokenCase{"not JSON", R"("sprites": [,])", "data/art/ui.json: line 1, column 85: sprites[0]: not valid JSON: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      std::string name;
      // Walks the text to its terminating zero. The cast to unsigned char is needed because
      // isalnum has undefined behaviour for negative values, which a plain char may hold for
      // characters outside ASCII. As an example, "tween of mismatched shapes" becomes
      // tween_of_mismatched_shapes.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Palette faults are placed by "palette." and the colour's name, as there is no sprite or layer to
// name.
TEST(ArtRecipeReader, PaletteFaultsNameTheColour) {
  // The value has five digits after the hash, one short of the six that a colour without alpha
  // needs.
  EXPECT_EQ(ErrorOf({{"data/art/palette.json", R"({"palette": {"coral": "#FF6B6"}})"}}),
            R"(data/art/palette.json: palette.coral: expected a colour such as "#FF6B6B" or "#FF6B6B80", not "#FF6B6")");
  // Colours are pooled across files, so a second definition is a clash wherever it is.
  const std::string twice = ErrorOf({{"data/art/palette.json", R"({"palette": {"coral": "#FF6B6B"}})"},
                                     {"data/art/ui.json", R"({"palette": {"coral": "#FF0000"}})"}});
  // The later source is the one at fault, and the message ends with the path that defined the name
  // first. Swapping the two sources would swap the paths.
  EXPECT_EQ(twice, "data/art/ui.json: palette.coral: already defined in data/art/palette.json");
}

// Names share one space across all sources, as colours do. The same text is passed under two
// paths, so the path is the one thing that tells the two sprites apart, and the fault falls on the
// second use.
TEST(ArtRecipeReader, ASpriteNameUsedInTwoFilesNamesBoth) {
  // The fill is written out as a hex colour because these sources carry no palette; a colour name
  // here would bring in a fault of its own.
  const std::string sprite = R"({"sprites": [{"name": "UI/Panel", "size": [8, 8], "layers": [{"shape": "rect", "fill": "#FFFFFF"}]}]})";
  EXPECT_EQ(ErrorOf({{"data/art/a.json", sprite}, {"data/art/b.json", sprite}}),
            R"(data/art/b.json: sprite "UI/Panel": name already used in data/art/a.json)");
}

TEST(ArtRecipeReader, OfSeveralFaultsTheFirstWrittenIsReported) {
  // Entries are read on several threads at once; the one told off is the one reading them in
  // order would stop at, whichever thread finds its fault first.
  const std::string good = R"({"name": "G", "size": [4, 4], "layers": [{"shape": "rect", "fill": "#FFFFFF"}]})";
  // The fill names a colour that no palette defines, so this entry fails at layer 0 once it is
  // read.
  const std::string bad = R"({"name": "B", "size": [4, 4], "layers": [{"shape": "rect", "fill": "whte"}]})";
  // Valid but costly: 40 frames with 50 copies of the circle in each make 2000 layers. Placed
  // before a faulty entry, it gives another thread time to find the later fault first, which is
  // the situation under test.
  const std::string slow = R"({"sheet": "S", "frames": 40, "size": [4, 4], "layers": [{"shape": "circle", "radius": {"tween": [1, 2]}, "fill": "#FFFFFF", "repeat": {"count": 50}}]})";
  auto file = [](const std::string& entries) { return R"({"sprites": [)" + entries + "]}"; };
  // Two faults compete: the unknown colour in a.json and the zero width in b.json, below the
  // minimum of 1. The first in reading order must win although it comes after the slow sheet. The
  // prefix of 28 characters ends just after "layer 0: ", so the wording of the colour fault is
  // left to the table of broken rows.
  EXPECT_EQ(ErrorOf({{"a.json", file(slow + ", " + bad)}, {"b.json", file(R"({"name": "C", "size": [0, 4]})")}}).substr(0, 28),
            R"(a.json: sprite "B" layer 0: )");
  // A name used twice comes before a fault written after the second use.
  EXPECT_EQ(ErrorOf({{"a.json", file(good)}, {"b.json", file(good + ", " + bad)}}), R"(b.json: sprite "G": name already used in a.json)");
  // A file whose sprites are no list stops the reading there, after the files before it.
  EXPECT_EQ(ErrorOf({{"a.json", file(slow)}, {"b.json", R"({"sprites": {}})"}, {"c.json", file(bad)}}),
            "b.json: sprites: expected a list of sprites, not {}");
  // The reverse of the case above: the file without a list comes second, and the faulty sprite in
  // the file before it must still be the one reported. The first 18 characters reach the closing
  // quote of "B".
  EXPECT_EQ(ErrorOf({{"a.json", file(slow + ", " + bad)}, {"b.json", R"({"sprites": 5})"}}).substr(0, 18), R"(a.json: sprite "B")");
}

// The sprite's file is listed before the palette's file, so this passes only if colours are
// gathered from all sources before fills are looked up.
TEST(ArtRecipeReader, PaletteColoursReachEveryFile) {
  const std::vector<ArtRecipe> r = ArtRecipeReader::ReadSources(
      {{"data/art/a.json", R"({"sprites": [{"name": "A", "size": [4, 4], "layers": [{"shape": "rect", "fill": "mint@0.5"}]}]})"},
       {"data/art/palette.json", R"({"palette": {"mint": "#63E6BE"}})"}},
      FontCatalog());
  // Stops the test on a wrong count, because indexing past the end of the vector below would be
  // undefined behaviour. The other size checks made with ASSERT are there for the same reason.
  ASSERT_EQ(r.size(), 1u);
  const Color c = r[0].layers[0].fill->colors[0];
  EXPECT_NEAR(c.r, 0x63 / 255.0f, 1e-6);
  EXPECT_NEAR(c.g, 0xE6 / 255.0f, 1e-6);
  // The palette colour has no alpha of its own; the half comes from the "@0.5" suffix on the fill,
  // while red and green stay as the palette gives them.
  EXPECT_NEAR(c.a, 0.5f, 1e-6);
  EXPECT_EQ(r[0].file, "data/art/a.json");
}

// Frame i of n lies at i / (n - 1) of the way, so the first and last frames hit both ends exactly.
// With 5 frames the radius goes from 2 to 10 in steps of 2 and the centre's x from 4 to 28 in
// steps of 6. At frame 3 that gives a radius of 8 and an x of 22.
TEST(ArtRecipeReader, SheetsMakeNumberedFramesThatTweenFromFirstToLast) {
  const std::vector<ArtRecipe> r = Read(
      R"("sprites": [{"sheet": "Sparkle/s", "frames": 5, "size": [32, 32],
          "layers": [{"shape": "circle", "center": {"tween": [[4, 16], [28, 16]]}, "radius": {"tween": [2, 10]}, "fill": "white"}]}])");
  ASSERT_EQ(r.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Frame numbers start at zero and are added straight to the sheet's name without padding,
    // giving Sparkle/s0 to Sparkle/s4.
    EXPECT_EQ(r[i].name, "Sparkle/s" + std::to_string(i));
    // A circle's radius is read back from the half size of its shape.
    EXPECT_NEAR(r[i].layers[0].shape.half.x, 2.0f + 2.0f * i, 1e-5) << i;
    EXPECT_NEAR(r[i].layers[0].shape.center.x, 4.0f + 6.0f * i, 1e-5) << i;
    EXPECT_NEAR(r[i].layers[0].shape.center.y, 16.0f, 1e-5) << i;
  }
}

// One animated value and what it should give. The length of the expected list also sets the number
// of frames in the sheet, so adding a number to it changes the blending and not just the check.
struct KeysCase {
  const char* value;
  std::vector<float> expected;  // one a frame
};

class ArtRecipeKeys : public ::testing::TestWithParam<KeysCase> {};

// Uses opacity as the carrier because it is a plain number read back unchanged from the layer. Its
// allowed range is 0 to 1, so values in the rows have to stay within that.
TEST_P(ArtRecipeKeys, GiveEachFrameItsValue) {
  const KeysCase& c = GetParam();
  const std::vector<ArtRecipe> r = Read(R"("sprites": [{"sheet": "s", "frames": )" + std::to_string(c.expected.size()) +
                                        R"(, "size": [8, 8], "layers": [{"shape": "rect", "fill": "white", "opacity": )" + c.value + "}]}]");
  ASSERT_EQ(r.size(), c.expected.size());
  for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(r[i].layers[0].opacity, c.expected[i], 1e-4) << c.value << " frame " << i;
}

// Without "cycle", two keys over 5 frames are blended at quarters. With it, the last key leads
// back to the first: 4 frames over 2 keys move half a key each, so frame 3 lies halfway from 1
// back to 0. Halfway through, "in" gives 0.5 * 0.5 = 0.25 and "out" gives 1 - 0.25 = 0.75. For
// "inOut" the numbers fit 3t² - 2t³: at a quarter, 0.1875 - 0.03125 = 0.15625. In a sheet of one
// frame, i / (n - 1) would divide zero by zero, so the start value is expected.
INSTANTIATE_TEST_SUITE_P(
    Art, ArtRecipeKeys,
    ::testing::Values(KeysCase{R"({"keys": [0, 1, 0.5]})", {0, 1, 0.5}},                         // one key a frame
                      KeysCase{R"({"keys": [0, 1]})", {0, 0.25, 0.5, 0.75, 1}},                   // blended between
                      KeysCase{R"({"keys": [0, 1], "cycle": true})", {0, 0.5, 1, 0.5}},           // back round to the first
                      KeysCase{R"({"keys": [0, 1, 0.5, 0.2], "cycle": true})", {0, 1, 0.5, 0.2}},  // a loop of poses
                      KeysCase{R"({"tween": [0, 1], "ease": "in"})", {0, 0.25, 1}},
                      KeysCase{R"({"tween": [0, 1], "ease": "out"})", {0, 0.75, 1}},
                      KeysCase{R"({"tween": [0, 1], "ease": "inOut"})", {0, 0.15625, 0.5, 0.84375, 1}},
                      KeysCase{R"({"tween": [0.2, 0.6]})", {0.2}}));  // a sheet of one is its first value

// Strings cannot be blended, so each frame takes one key whole. Three keys over three frames pair
// off one to one, for the text and for the colour names alike.
TEST(ArtRecipeReader, KeysThatAreNotNumbersStepFromFrameToFrame) {
  const std::vector<ArtRecipe> r = Read(
      R"("sprites": [{"sheet": "Stamp_", "frames": 3, "size": [8, 8],
          "layers": [{"shape": "text", "text": {"keys": ["1st", "2nd", "3rd"]}, "fontSize": 10, "fill": {"keys": ["coral", "sky", "white"]}}]}])");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].layers[0].shape.text, "1st");
  EXPECT_EQ(r[1].layers[0].shape.text, "2nd");
  EXPECT_EQ(r[2].layers[0].shape.text, "3rd");
  EXPECT_NEAR(r[0].layers[0].fill->colors[0].r, 1.0f, 1e-6);    // coral
  // Blue identifies this frame, since coral has 6B and white has FF there. Red would not separate
  // the other two, as both have it full.
  EXPECT_NEAR(r[1].layers[0].fill->colors[0].b, 0xF7 / 255.0f, 1e-6);  // sky
  EXPECT_NEAR(r[2].layers[0].fill->colors[0].g, 1.0f, 1e-6);    // white
}

// "Plain" takes the template as it stands and "Coral" overrides parts of it. An entry's own size
// replaces the template's, its vars are merged name by name over the defaults, and its extra
// layers go after the template's layers.
TEST(ArtRecipeReader, TemplatesTakeTheEntrysFieldsVarsAndExtraLayers) {
  const std::vector<ArtRecipe> r = Read(R"(
      "templates": {"button": {"size": [40, 20], "border": 6, "vars": {"face": "white", "edge": 2},
                               "layers": [{"shape": "rect", "fill": "$face", "outline": {"color": "sky", "width": "$edge"}}]}},
      "sprites": [{"name": "Plain", "template": "button"},
                  {"name": "Coral", "template": "button", "size": [60, 20], "vars": {"face": "coral"},
                   "addLayers": [{"shape": "text", "text": "$", "fontSize": 10, "fill": "white"}]}])");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].width, 40);
  EXPECT_EQ(r[0].border[0], 6.0f);
  ASSERT_EQ(r[0].layers.size(), 1u);
  EXPECT_NEAR(r[0].layers[0].fill->colors[0].g, 1.0f, 1e-6);
  // The var sits inside the nested outline object and holds a number, so the replacement has to
  // reach below the layer's own fields and keep the value a number rather than turn it into text.
  EXPECT_EQ(r[0].layers[0].outline->width, 2.0f);

  EXPECT_EQ(r[1].width, 60);
  ASSERT_EQ(r[1].layers.size(), 2u);
  EXPECT_NEAR(r[1].layers[0].fill->colors[0].g, 0x6B / 255.0f, 1e-6);  // the entry's var wins
  EXPECT_EQ(r[1].layers[0].outline->width, 2.0f);                     // the template's default stays
  EXPECT_EQ(r[1].layers[1].shape.text, "$");                           // a lone dollar is text
}

// A var that stands in the layer list and holds a list is spliced into it rather than nested.
// "Dots" thus gets 1 + 2 + 1 = 4 layers. For "Grow" the empty list leaves nothing behind, so the
// last circle moves up to index 1.
TEST(ArtRecipeReader, AVarMayStandForSeveralLayersAndForAFrameByFrameValue) {
  const std::vector<ArtRecipe> r = Read(R"(
      "templates": {"room": {"size": [20, 20], "layers": [{"shape": "rect", "fill": "white"}, "$pattern", {"shape": "circle", "radius": "$r", "fill": "sky"}]}},
      "sprites": [{"name": "Dots", "template": "room", "vars": {"r": 3, "pattern": [{"shape": "circle", "radius": 1, "fill": "coral"}, {"shape": "circle", "radius": 2, "fill": "coral"}]}},
                  {"sheet": "Grow", "frames": 2, "template": "room", "vars": {"r": {"tween": [1, 5]}, "pattern": []}}])");
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(r[0].layers.size(), 4u);
  EXPECT_EQ(r[0].layers[1].shape.half.x, 1.0f);
  EXPECT_EQ(r[0].layers[2].shape.half.x, 2.0f);
  EXPECT_EQ(r[0].layers[3].shape.half.x, 3.0f);
  ASSERT_EQ(r[1].layers.size(), 2u);
  EXPECT_EQ(r[1].name, "Grow0");
  EXPECT_EQ(r[1].layers[1].shape.half.x, 1.0f);
  // Animation is worked out after the var has been filled in: with two frames, the tween held by
  // "r" gives its two ends, 1 and 5.
  EXPECT_EQ(r[2].layers[1].shape.half.x, 5.0f);
}

// The repeat is expanded while reading, so one written layer becomes 3 * 2 = 6 layers, in row
// order. The turn and the step are added to the layer's own rotate of 10 and offset of [1, 0], and
// both start afresh in each row: 10, 130 and 250 degrees at x 1, 3 and 5.
TEST(ArtRecipeReader, RepeatMakesCopiesStepByStepWithFillsInTurn) {
  const std::vector<ArtRecipe> r = Read(
      R"("sprites": [{"name": "Wheel", "size": [64, 64], "layers": [
          {"shape": "pie", "center": [32, 32], "radius": 30, "start": 0, "end": 120, "origin": [32, 32], "offset": [1, 0], "rotate": 10, "fill": "white",
           "repeat": {"count": 3, "rotate": 120, "step": [2, 0], "rows": 2, "rowStep": [0, 5], "fills": ["coral", "sky"]}}]}])");
  ASSERT_EQ(r.size(), 1u);
  // A reference into the recipe list, which stays alive until the end of the test.
  const std::vector<ArtLayer>& l = r[0].layers;
  ASSERT_EQ(l.size(), 6u);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      const ArtLayer& copy = l[row * 3 + col];
      EXPECT_FLOAT_EQ(copy.rotateDeg, 10.0f + 120.0f * col);
      EXPECT_FLOAT_EQ(copy.offset.x, 1.0f + 2.0f * col);
      EXPECT_FLOAT_EQ(copy.offset.y, 5.0f * row);
      // The point to turn about is the same for all copies; neither step moves it.
      EXPECT_EQ(copy.origin, (Vec2{32, 32}));
      // Fills go coral, sky, coral, sky... across the whole grid.
      const bool coral = (row * 3 + col) % 2 == 0;
      // Red tells the two fills apart: full for coral and 4D for sky.
      EXPECT_NEAR(copy.fill->colors[0].r, coral ? 1.0f : 0x4D / 255.0f, 1e-6);
    }
  }
}

// Points come back in pairs, a start and an end for each piece, and not as one joined path. The
// trim is a share of the whole length: the legs are 10 each, so 0.25 and 0.75 of 20 cut at 5 and
// 15.
TEST(ArtRecipeReader, LinesAreCutIntoSegmentsByTrimAndDash) {
  const std::vector<ArtRecipe> r = Read(R"("sprites": [
      {"name": "Trim", "size": [8, 8], "layers": [{"shape": "line", "points": [[0, 0], [10, 0], [10, 10]], "width": 1, "trim": [0.25, 0.75], "fill": "white"}]},
      {"name": "Dash", "size": [8, 8], "layers": [{"shape": "line", "points": [[0, 0], [10, 0]], "width": 1, "dash": [3, 2], "fill": "white"}]},
      {"name": "None", "size": [8, 8], "layers": [{"shape": "line", "points": [[0, 0], [10, 0]], "width": 1, "trim": 0, "fill": "white"}]}])");
  ASSERT_EQ(r.size(), 3u);
  // From 5 along the first leg, round the corner, to 5 down the second.
  const std::vector<Vec2> trim = r[0].layers[0].shape.points;
  ASSERT_EQ(trim.size(), 4u);
  EXPECT_EQ(trim[0], (Vec2{5, 0}));
  EXPECT_EQ(trim[1], (Vec2{10, 0}));
  // The corner appears a second time because it ends the first piece and starts the next.
  EXPECT_EQ(trim[2], (Vec2{10, 0}));
  EXPECT_EQ(trim[3], (Vec2{10, 5}));
  // Dashes at 0-3 and 5-8.
  const std::vector<Vec2> dash = r[1].layers[0].shape.points;
  // A dash of 3 and a gap of 2 repeat every 5 units. On a line of 10 that makes two dashes, and
  // the last gap fills the stretch from 8 to 10.
  ASSERT_EQ(dash.size(), 4u);
  EXPECT_EQ(dash[0], (Vec2{0, 0}));
  EXPECT_EQ(dash[1], (Vec2{3, 0}));
  EXPECT_EQ(dash[2], (Vec2{5, 0}));
  EXPECT_EQ(dash[3], (Vec2{8, 0}));
  // A trim of 0 keeps none of the line, yet the layer itself stays in the recipe with an empty
  // point list. Code that uses the points must therefore accept a line without any.
  EXPECT_TRUE(r[2].layers[0].shape.points.empty());
}

}  // namespace
