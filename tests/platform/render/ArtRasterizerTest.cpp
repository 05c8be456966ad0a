#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"

namespace {

struct Px {
  int r, g, b, a;
};

Px At(const SpriteImage& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Paints one sprite of the given size from its layers, written as recipes are.
SpriteImage Paint(int width, int height, const std::string& layers) {
  const FontCatalog fonts;
  const std::string text = R"({"palette": {"white": "#FFFFFF", "ink": "#343A40"}, "sprites": [{"name": "T", "size": [)" + std::to_string(width) + ", " + std::to_string(height) +
                           R"(], "layers": [)" + layers + "]}]}";
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadText(text, "test.json", fonts);
  if (recipes.front().HasText()) {
    ArtGlyphs glyphs(fonts);
    glyphs.Bake(recipes.front());
  }
  return Rasterizer::Render(recipes.front());
}

double Coverage(const SpriteImage& img) {
  double sum = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
  return sum;
}

TEST(ArtRasterizer, CircleIsOpaqueInsideClearOutsideAndSoftOnItsEdge) {
  const SpriteImage img = Paint(32, 32, R"({"shape": "circle", "center": [16, 16], "radius": 10.5, "fill": "#FF0000"})");
  EXPECT_EQ(At(img, 16, 16).a, 255);
  EXPECT_EQ(At(img, 0, 0).a, 0);
  EXPECT_EQ(At(img, 5, 5).a, 0);
  // Pixel 26's centre lies right on the edge, so about half of it is covered.
  const Px edge = At(img, 26, 16);
  EXPECT_GT(edge.a, 100);
  EXPECT_LT(edge.a, 160);
  // Straight alpha: a half-covered red pixel is still pure red, not darkened.
  EXPECT_EQ(edge.r, 255);
  EXPECT_EQ(edge.g, 0);
}

TEST(ArtRasterizer, AntiAliasedCoverageAddsUpToTheShapesArea) {
  const double pi = 3.14159265358979;
  EXPECT_NEAR(Coverage(Paint(64, 64, R"({"shape": "circle", "center": [32, 32], "radius": 20.3, "fill": "white"})")), pi * 20.3 * 20.3,
              0.005 * pi * 20.3 * 20.3);
  EXPECT_NEAR(Coverage(Paint(64, 64, R"({"shape": "ellipse", "center": [32, 32], "radii": [25, 12], "fill": "white"})")), pi * 25 * 12,
              0.01 * pi * 25 * 12);
  EXPECT_NEAR(Coverage(Paint(64, 64, R"({"shape": "rect", "box": [10.25, 8.5, 30.5, 20], "fill": "white"})")), 30.5 * 20, 1.0);
  // A pie of a quarter turn covers a quarter of its disc.
  EXPECT_NEAR(Coverage(Paint(64, 64, R"({"shape": "pie", "center": [32, 32], "radius": 24, "start": 30, "end": 120, "fill": "white"})")),
              pi * 24 * 24 / 4, 0.02 * pi * 24 * 24 / 4);
}

TEST(ArtRasterizer, RoundedRectCutsItsCornersAndASquareOneDoesNot) {
  const SpriteImage round = Paint(40, 40, R"({"shape": "rect", "radius": 12, "fill": "white"})");
  const SpriteImage square = Paint(40, 40, R"({"shape": "rect", "fill": "white"})");
  EXPECT_EQ(round.width, 40);
  EXPECT_EQ(At(round, 0, 0).a, 0);
  EXPECT_EQ(At(round, 2, 2).a, 0);
  EXPECT_EQ(At(round, 39, 39).a, 0);
  EXPECT_EQ(At(round, 20, 0).a, 255);  // the straight edge stays whole
  EXPECT_EQ(At(round, 0, 20).a, 255);
  EXPECT_EQ(At(round, 20, 20).a, 255);
  EXPECT_EQ(At(square, 0, 0).a, 255);
}

TEST(ArtRasterizer, RectCornersTakeTheirOwnRadius) {
  // Only the top-left and bottom-right corners are round.
  const SpriteImage img = Paint(40, 40, R"({"shape": "rect", "radius": [14, 0, 14, 0], "fill": "white"})");
  EXPECT_EQ(At(img, 1, 1).a, 0);
  EXPECT_EQ(At(img, 38, 1).a, 255);
  EXPECT_EQ(At(img, 38, 38).a, 0);
  EXPECT_EQ(At(img, 1, 38).a, 255);
}

TEST(ArtRasterizer, PolygonsFillTheirInsideOnly) {
  // An L: the notch at the bottom right lies in its box but outside the shape.
  const SpriteImage l = Paint(40, 40, R"({"shape": "polygon", "points": [[4, 4], [36, 4], [36, 14], [14, 14], [14, 36], [4, 36]], "fill": "white"})");
  EXPECT_EQ(At(l, 8, 30).a, 255);
  EXPECT_EQ(At(l, 30, 8).a, 255);
  EXPECT_EQ(At(l, 30, 30).a, 0);
  EXPECT_EQ(At(l, 20, 20).a, 0);

  // A five-pointed star: solid middle and tips, empty between the tips.
  const SpriteImage star = Paint(64, 64, R"({"shape": "star", "center": [32, 32], "radius": 30, "inner": 12, "fill": "white"})");
  EXPECT_EQ(At(star, 32, 32).a, 255);
  EXPECT_EQ(At(star, 32, 5).a, 255);  // the top tip
  // Between the top tip and the next, 36 degrees round at 24 px out: past the inner corner.
  const double a = 36.0 * 3.14159265358979 / 180.0;
  EXPECT_EQ(At(star, static_cast<int>(32 + 24 * std::sin(a)), static_cast<int>(32 - 24 * std::cos(a))).a, 0);
}

TEST(ArtRasterizer, RegularPolygonPutsACornerAtTheTop) {
  const SpriteImage tri = Paint(64, 64, R"({"shape": "regular", "center": [32, 36], "radius": 28, "sides": 3, "fill": "white"})");
  EXPECT_EQ(At(tri, 32, 12).a, 255);  // near the top corner
  EXPECT_EQ(At(tri, 12, 14).a, 0);    // beside it
  EXPECT_EQ(At(tri, 12, 48).a, 255);  // the flat bottom reaches the sides
}

TEST(ArtRasterizer, LinesHaveRoundCapsAndTrimAndDashCutThem) {
  const SpriteImage line = Paint(40, 40, R"({"shape": "line", "points": [[10, 20], [30, 20]], "width": 8, "fill": "white"})");
  EXPECT_EQ(At(line, 20, 20).a, 255);
  EXPECT_EQ(At(line, 20, 22).a, 255);
  EXPECT_EQ(At(line, 20, 25).a, 0);
  EXPECT_EQ(At(line, 32, 20).a, 255);  // the cap reaches half the width past the end
  EXPECT_EQ(At(line, 33, 23).a, 0);    // but round: not its corner

  const SpriteImage trimmed = Paint(40, 40, R"({"shape": "line", "points": [[10, 20], [30, 20]], "width": 4, "trim": 0.5, "fill": "white"})");
  EXPECT_EQ(At(trimmed, 12, 20).a, 255);
  EXPECT_EQ(At(trimmed, 26, 20).a, 0);

  const SpriteImage dashed = Paint(40, 10, R"({"shape": "line", "points": [[0, 5], [40, 5]], "width": 2, "dash": [6, 4], "fill": "white"})");
  EXPECT_EQ(At(dashed, 3, 5).a, 255);  // in the first dash
  EXPECT_EQ(At(dashed, 8, 5).a, 0);    // in the first gap
  EXPECT_EQ(At(dashed, 13, 5).a, 255);
}

TEST(ArtRasterizer, PieAndRingKeepToTheirAnglesAndRadii) {
  // 0 to 90 degrees clockwise from 12 o'clock: the top-right quarter.
  const SpriteImage pie = Paint(40, 40, R"({"shape": "pie", "center": [20, 20], "radius": 16, "start": 0, "end": 90, "fill": "white"})");
  EXPECT_EQ(At(pie, 27, 12).a, 255);
  EXPECT_EQ(At(pie, 12, 12).a, 0);
  EXPECT_EQ(At(pie, 27, 27).a, 0);
  EXPECT_EQ(At(pie, 12, 27).a, 0);

  const SpriteImage ring = Paint(40, 40, R"({"shape": "ring", "center": [20, 20], "radius": 16, "width": 4, "fill": "white"})");
  EXPECT_EQ(At(ring, 20, 20).a, 0);
  EXPECT_EQ(At(ring, 20, 5).a, 255);  // 14.5 px up: in the band
  EXPECT_EQ(At(ring, 20, 9).a, 0);    // 10.5 px up: in the hole

  // A gauge: the band from 9 o'clock over the top to 3 o'clock.
  const SpriteImage arc = Paint(40, 40, R"({"shape": "ring", "center": [20, 20], "radius": 16, "width": 4, "start": -90, "end": 90, "fill": "white"})");
  EXPECT_EQ(At(arc, 20, 5).a, 255);
  EXPECT_EQ(At(arc, 20, 34).a, 0);
}

TEST(ArtRasterizer, HeartHasTwoLobesAndATip) {
  const SpriteImage heart = Paint(64, 64, R"({"shape": "heart", "center": [32, 32], "size": 50, "fill": "white"})");
  EXPECT_EQ(At(heart, 20, 16).a, 255);  // left lobe
  EXPECT_EQ(At(heart, 44, 16).a, 255);  // right lobe
  EXPECT_EQ(At(heart, 32, 9).a, 0);     // the dip between them
  EXPECT_EQ(At(heart, 32, 52).a, 255);  // towards the tip
  EXPECT_EQ(At(heart, 12, 50).a, 0);
}

TEST(ArtRasterizer, LinearGradientEndsTakeItsTwoColours) {
  const SpriteImage img = Paint(40, 4, R"({"shape": "rect", "fill": {"linear": [0, 0, 40, 0], "colors": ["#FF0000", "#0000FF"]}})");
  const Px left = At(img, 0, 1), right = At(img, 39, 1), mid = At(img, 20, 1);
  EXPECT_GE(left.r, 250);
  EXPECT_LE(left.b, 5);
  EXPECT_LE(right.r, 5);
  EXPECT_GE(right.b, 250);
  EXPECT_NEAR(mid.r, 121, 4);
  EXPECT_NEAR(mid.b, 134, 4);
}

TEST(ArtRasterizer, GradientStopsAndRadialGradients) {
  // With stops at 0.5 and 1 the first half is the first colour throughout.
  const SpriteImage stops = Paint(40, 4, R"({"shape": "rect", "fill": {"linear": [0, 0, 40, 0], "colors": ["#FF0000", "#FF0000", "#0000FF"], "stops": [0, 0.5, 1]}})");
  EXPECT_EQ(At(stops, 18, 1).r, 255);
  EXPECT_GE(At(stops, 39, 1).b, 245);

  const SpriteImage radial = Paint(40, 40, R"({"shape": "rect", "fill": {"radial": [20, 20, 15], "colors": ["white", "#000000"]}})");
  EXPECT_GE(At(radial, 20, 20).r, 240);
  EXPECT_EQ(At(radial, 0, 0).r, 0);  // past the radius it stays the last colour
  EXPECT_EQ(At(radial, 0, 0).a, 255);
}

TEST(ArtRasterizer, FadingToTransparentKeepsTheColour) {
  // Premultiplied blending: halfway to transparent is white at half alpha, not grey.
  const SpriteImage img = Paint(40, 2, R"({"shape": "rect", "fill": {"linear": [0, 0, 40, 0], "colors": ["white", "#00000000"]}})");
  const Px mid = At(img, 20, 0);
  EXPECT_NEAR(mid.a, 121, 4);
  EXPECT_GE(mid.r, 253);
}

TEST(ArtRasterizer, LaterLayersGoOnTop) {
  const std::string red = R"({"shape": "rect", "fill": "#FF0000"})";
  const std::string blue = R"({"shape": "circle", "center": [10, 10], "radius": 5, "fill": "#0000FF"})";
  const SpriteImage blueOnTop = Paint(20, 20, red + "," + blue);
  const SpriteImage redOnTop = Paint(20, 20, blue + "," + red);
  EXPECT_EQ(At(blueOnTop, 10, 10).b, 255);
  EXPECT_EQ(At(blueOnTop, 10, 10).r, 0);
  EXPECT_EQ(At(blueOnTop, 1, 1).r, 255);
  EXPECT_EQ(At(redOnTop, 10, 10).r, 255);
  EXPECT_EQ(At(redOnTop, 10, 10).b, 0);
}

TEST(ArtRasterizer, TranslucentLayersBlendWithWhatIsBelow) {
  const SpriteImage img = Paint(8, 8, R"({"shape": "rect", "fill": "#FF0000"}, {"shape": "rect", "fill": "#0000FF", "opacity": 0.5})");
  const Px p = At(img, 4, 4);
  EXPECT_EQ(p.a, 255);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.b, 128, 1);

  // Alone, a half-transparent colour keeps its colour and stores the alpha.
  const Px alone = At(Paint(8, 8, R"({"shape": "rect", "fill": "#FF8000@0.5"})"), 4, 4);
  EXPECT_EQ(alone.r, 255);
  EXPECT_EQ(alone.g, 128);
  EXPECT_NEAR(alone.a, 128, 1);
}

TEST(ArtRasterizer, OpacityFadesTheLayerAsAWhole) {
  // A faded layer's outline hides its own fill: the outline pixel is pure outline colour.
  const SpriteImage img = Paint(40, 40, R"({"shape": "rect", "fill": "#FF0000", "outline": {"color": "#0000FF", "width": 6}, "opacity": 0.5})");
  const Px band = At(img, 2, 20), inside = At(img, 20, 20);
  EXPECT_EQ(band.b, 255);
  EXPECT_EQ(band.r, 0);
  EXPECT_NEAR(band.a, 128, 1);
  EXPECT_EQ(inside.r, 255);
  EXPECT_NEAR(inside.a, 128, 1);
}

TEST(ArtRasterizer, OutlinesSitInsideCentredOrOutsideTheEdge) {
  const std::string base = R"({"shape": "circle", "center": [32, 32], "radius": 20, "fill": "#FFFFFF", "outline": {"color": "#000000", "width": 6, "align": ")";
  const SpriteImage inside = Paint(64, 64, base + R"(inside"}})");
  const SpriteImage outside = Paint(64, 64, base + R"(outside"}})");
  const SpriteImage centre = Paint(64, 64, base + R"(center"}})");
  // Pixel centres 10.5, 14.5, 17.5, 20.5, 22.5 and 23.5 px right of the middle; the edge is at 20.
  EXPECT_EQ(At(inside, 49, 32).r, 0);
  EXPECT_EQ(At(inside, 49, 32).a, 255);
  EXPECT_EQ(At(inside, 42, 32).r, 255);
  EXPECT_EQ(At(inside, 54, 32).a, 0);
  EXPECT_EQ(At(outside, 54, 32).r, 0);
  EXPECT_EQ(At(outside, 54, 32).a, 255);
  EXPECT_EQ(At(outside, 49, 32).r, 255);
  EXPECT_EQ(At(centre, 46, 32).r, 255);
  EXPECT_EQ(At(centre, 49, 32).r, 0);
  EXPECT_EQ(At(centre, 52, 32).r, 0);
  EXPECT_EQ(At(centre, 52, 32).a, 255);
  EXPECT_EQ(At(centre, 55, 32).a, 0);
}

TEST(ArtRasterizer, NoFillColourFringesOutsideAnOutline) {
  // The outermost, partly covered pixels of an outlined shape take the outline's colour only.
  const SpriteImage img = Paint(64, 64, R"({"shape": "circle", "center": [32, 32], "radius": 20.5, "fill": "#FF0000", "outline": {"color": "#0000FF", "width": 4}})");
  int checked = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Px p = At(img, x, y);
      if (p.a == 0 || p.a == 255) continue;
      ++checked;
      EXPECT_EQ(p.r, 0) << x << "," << y;
      EXPECT_EQ(p.b, 255) << x << "," << y;
    }
  }
  EXPECT_GT(checked, 50);
}

TEST(ArtRasterizer, ShadowFallsBelowByItsOffset) {
  const SpriteImage hard = Paint(40, 40, R"({"shape": "rect", "box": [10, 5, 20, 10], "fill": "white", "shadow": {"color": "#000000", "offset": [0, 10], "blur": 0, "opacity": 1}})");
  EXPECT_EQ(At(hard, 20, 10).r, 255);  // the shape covers its own shadow
  EXPECT_EQ(At(hard, 20, 20).a, 255);  // the shadow below it
  EXPECT_EQ(At(hard, 20, 20).r, 0);
  EXPECT_EQ(At(hard, 20, 27).a, 0);
  EXPECT_EQ(At(hard, 20, 2).a, 0);

  // A blurred shadow fades away from the shape, never rising again.
  const SpriteImage soft = Paint(40, 60, R"({"shape": "rect", "box": [10, 5, 20, 10], "fill": "white", "shadow": {"offset": [0, 10], "blur": 6, "opacity": 1}})");
  int last = 256;
  for (int y = 21; y < 40; ++y) {
    const int a = At(soft, 20, y).a;
    EXPECT_LE(a, last) << y;
    last = a;
  }
  EXPECT_GT(At(soft, 20, 22).a, 0);
  EXPECT_LT(At(soft, 20, 28).a, 255);
}

TEST(ArtRasterizer, EraseRemovesAndAtopPaintsOnlyOverWhatIsThere) {
  const SpriteImage erased = Paint(20, 20, R"({"shape": "rect", "fill": "white"}, {"shape": "circle", "center": [10, 10], "radius": 5, "blend": "erase"})");
  EXPECT_EQ(At(erased, 10, 10).a, 0);
  EXPECT_EQ(At(erased, 1, 1).a, 255);

  const SpriteImage atop = Paint(20, 20, R"({"shape": "circle", "center": [10, 10], "radius": 6, "fill": "#FF0000"}, {"shape": "rect", "fill": "#0000FF", "blend": "atop"})");
  EXPECT_EQ(At(atop, 10, 10).b, 255);
  EXPECT_EQ(At(atop, 10, 10).a, 255);
  EXPECT_EQ(At(atop, 1, 1).a, 0);  // nothing was there to paint on
}

TEST(ArtRasterizer, RotateAndScaleTurnTheLayerAboutItsMiddle) {
  const std::string bar = R"({"shape": "rect", "box": [6, 18, 28, 4], "fill": "white")";
  const SpriteImage flat = Paint(40, 40, bar + "}");
  const SpriteImage upright = Paint(40, 40, bar + R"(, "rotate": 90})");
  EXPECT_EQ(At(flat, 8, 20).a, 255);
  EXPECT_EQ(At(flat, 20, 8).a, 0);
  EXPECT_EQ(At(upright, 8, 20).a, 0);
  EXPECT_EQ(At(upright, 20, 8).a, 255);

  const SpriteImage wide = Paint(40, 40, R"({"shape": "circle", "center": [20, 20], "radius": 5, "fill": "white", "scale": [3, 1]})");
  EXPECT_EQ(At(wide, 32, 20).a, 255);
  EXPECT_EQ(At(wide, 20, 27).a, 0);

  const SpriteImage moved = Paint(40, 40, R"({"shape": "circle", "center": [10, 10], "radius": 4, "fill": "white", "offset": [20, 15]})");
  EXPECT_EQ(At(moved, 30, 25).a, 255);
  EXPECT_EQ(At(moved, 10, 10).a, 0);
}

TEST(ArtRasterizer, RepeatTurnsCopiesAboutTheirOrigin) {
  // Four dots round the middle: top, right, bottom, left.
  const SpriteImage img = Paint(40, 40, R"({"shape": "circle", "center": [20, 6], "radius": 3, "origin": [20, 20], "fill": "white", "repeat": {"count": 4, "rotate": 90}})");
  EXPECT_EQ(At(img, 20, 6).a, 255);
  EXPECT_EQ(At(img, 34, 20).a, 255);
  EXPECT_EQ(At(img, 20, 34).a, 255);
  EXPECT_EQ(At(img, 6, 20).a, 255);
  EXPECT_EQ(At(img, 20, 20).a, 0);
}

TEST(ArtRasterizer, ClipKeepsTheLayerInItsBox) {
  const SpriteImage img = Paint(20, 20, R"({"shape": "rect", "fill": "white", "clip": [0, 0, 10, 10]})");
  EXPECT_EQ(At(img, 5, 5).a, 255);
  EXPECT_EQ(At(img, 15, 5).a, 0);
  EXPECT_EQ(At(img, 5, 15).a, 0);
}

TEST(ArtRasterizer, ScalingTheWholeRecipeMatchesDrawingItSmaller) {
  const SpriteImage small = Paint(32, 32,
                                  R"({"shape": "circle", "center": [12, 16], "radius": 8, "fill": "#FF0000", "outline": {"color": "#000000", "width": 2}},
                                     {"shape": "rect", "box": [20, 4, 8, 6], "fill": "#00FF00", "rotate": 30})");
  const FontCatalog fonts;
  const std::vector<ArtRecipe> big = ArtRecipeReader::ReadText(
      R"({"sprites": [{"name": "T", "size": [32, 32], "scale": 0.5, "layers": [
          {"shape": "circle", "center": [24, 32], "radius": 16, "fill": "#FF0000", "outline": {"color": "#000000", "width": 4}},
          {"shape": "rect", "box": [40, 8, 16, 12], "fill": "#00FF00", "rotate": 30}]}]})",
      "test.json", fonts);
  const SpriteImage scaled = Rasterizer::Render(big.front());
  int worst = 0;
  for (size_t i = 0; i < small.rgba.size(); ++i) worst = std::max(worst, std::abs(small.rgba[i] - scaled.rgba[i]));
  EXPECT_LE(worst, 3);
}

TEST(ArtRasterizer, TransparentPixelsBorrowTheColourOfTheirNeighbours) {
  // So a filtering renderer blends the edge towards red, not towards black.
  const SpriteImage img = Paint(20, 20, R"({"shape": "rect", "box": [0, 0, 10, 20], "fill": "#FF0000"})");
  const Px beside = At(img, 11, 10);
  EXPECT_EQ(beside.a, 0);
  EXPECT_EQ(beside.r, 255);
}

TEST(ArtRasterizer, PaintingInBandsGivesTheSameBytesAsPaintingWhole) {
  const FontCatalog fonts;
  const std::vector<ArtRecipe> r = ArtRecipeReader::ReadText(
      R"({"sprites": [{"name": "T", "size": [61, 77], "layers": [
          {"shape": "circle", "center": [30, 30], "radius": 21, "fill": {"radial": [24, 24, 30], "colors": ["#FFFFFF", "#FF6B6B"]},
           "outline": {"color": "#343A40", "width": 3}, "shadow": {"offset": [2, 6], "blur": 5}},
          {"shape": "line", "points": [[4, 70], [30, 50], [58, 72]], "width": 6, "fill": "#4DABF7", "dash": [9, 4]},
          {"shape": "star", "center": [44, 58], "radius": 12, "inner": 5, "rotate": 17, "fill": "#FFD43B", "blend": "atop"},
          {"shape": "ellipse", "center": [20, 40], "radii": [9, 4], "rotate": -30, "blend": "erase"}]}]})",
      "test.json", fonts);
  const SpriteImage whole = Rasterizer::Render(r.front());
  for (int band : {1, 7, 16, 30}) {
    SpriteImage banded = Rasterizer::Blank(r.front());
    for (int y = 0; y < banded.height; y += band) Rasterizer::RenderRows(r.front(), y, y + band, banded);
    EXPECT_EQ(banded.rgba, whole.rgba) << "bands of " << band << " rows";
  }
}

std::string Offset(int dx, int dy) { return "\"offset\": [" + std::to_string(dx) + ", " + std::to_string(dy) + "]"; }

// An opaque rounded card with a gradient, an outline and a shadow, `dx`, `dy` pixels right
// and down of where it is drawn.
std::string Card(int dx, int dy) {
  return R"({"shape": "rect", "box": [36, 40, 80, 96], "radius": [14, 3, 36, 0], "fill": {"linear": [0, 40, 0, 136], "colors": ["#20C997", "#087F5B"]},
     "outline": {"color": "#FFFFFF", "width": 4}, "shadow": {"offset": [0, 5], "blur": 4}, "clip": [)" +
         std::to_string(6 + dx) + ", " + std::to_string(6 + dy) + ", 120, 150], " + Offset(dx, dy) + "}";
}

// Layers over layers: a fading panel, a shadowed, outlined gradient disc, a dashed line, a
// turned translucent bar, an opaque disc and the card over part of them (each hiding what is
// below it), then gloss over the card and a hole punched through everything. All moved by
// `dx`, `dy`.
std::string Stack(int dx, int dy) {
  const std::string offset = Offset(dx, dy);
  return R"({"shape": "rect", "box": [4, 4, 124, 154], "fill": {"linear": [0, 4, 0, 158], "colors": ["#FFE8CC", "#FFFFFF@0.2"]}, )" + offset + R"(},
    {"shape": "circle", "center": [50, 60], "radius": 33, "fill": {"radial": [40, 50, 40], "colors": ["#FFFFFF", "#FF6B6B"]},
     "outline": {"color": "#343A40", "width": 3}, "shadow": {"offset": [3, 7], "blur": 6}, )" + offset + R"(},
    {"shape": "line", "points": [[8, 150], [60, 100], [124, 148]], "width": 7, "fill": "#4DABF7", "dash": [11, 5], )" + offset + R"(},
    {"shape": "rect", "box": [20, 90, 90, 30], "radius": 8, "fill": "#FFFFFF@0.5", "rotate": 9, )" + offset + R"(},
    {"shape": "circle", "center": [40, 112], "radius": 27, "fill": "#FFD43B", )" + offset + "},\n    " + Card(dx, dy) + R"(,
    {"shape": "ellipse", "center": [70, 70], "radii": [30, 12], "fill": "#FFFFFF@0.35", "blend": "atop", )" + offset + R"(},
    {"shape": "circle", "center": [96, 120], "radius": 9, "blend": "erase", )" + offset + "}";
}

TEST(ArtRasterizer, ThePictureDoesNotDependOnWhereTheTilesFall) {
  // Pixels are painted a tile at a time, and a tile a layer covers wholly skips the layers
  // below it: moving the picture against the tiles must move its bytes and change none.
  const int w = 132, h = 162;
  const SpriteImage still = Paint(w, h, Stack(0, 0));
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {5, 3}, {13, 11}, {16, 16}, {23, 7}}) {
    const SpriteImage moved = Paint(w + dx, h + dy, Stack(dx, dy));
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          differ += still.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] != moved.rgba[(static_cast<size_t>(y + dy) * moved.width + x + dx) * 4 + c];
    EXPECT_EQ(differ, 0) << "moved by " << dx << ", " << dy;
  }
  // Inside, the card is all there is to see; by its cut corner, the disc below shows.
  const SpriteImage card = Paint(w, h, Card(0, 0));
  const Px inside = At(still, 80, 100), alone = At(card, 80, 100);
  EXPECT_TRUE(inside.r == alone.r && inside.g == alone.g && inside.b == alone.b && inside.a == alone.a);
  EXPECT_EQ(At(card, 37, 41).a, 0);
  EXPECT_EQ(At(still, 37, 41).a, 255);
}

TEST(ArtRasterizer, OnlyAnOpaqueLayerHidesWhatIsBelowIt) {
  // Whole tiles deep inside a big square over half-clear red: where the square's paint is
  // opaque and put on normally, the red below need not be painted at all; anywhere else it
  // must still show (or be erased, or keep the square to itself).
  struct Case {
    const char* top;  // the square's paint and blend
    Px expected;      // the middle pixel
  };
  const Case cases[] = {
      {R"("fill": "#0000FF")", {0, 0, 255, 255}},
      {R"("fill": {"linear": [0, 8, 0, 88], "colors": ["#0000FF", "#0000FF"]})", {0, 0, 255, 255}},
      {R"("fill": "#0000FF", "opacity": 0.5)", {85, 0, 170, 191}},
      {R"("fill": "#0000FF@0.5")", {85, 0, 170, 191}},
      {R"("fill": "#0000FF", "blend": "atop")", {0, 0, 255, 128}},
      {R"("fill": "#0000FF", "blend": "erase")", {255, 0, 0, 0}},
      {R"("fill": "none", "outline": {"color": "#0000FF", "width": 4})", {255, 0, 0, 128}},
  };
  for (const Case& c : cases) {
    const SpriteImage img = Paint(96, 96, std::string(R"({"shape": "rect", "fill": "#FF0000@0.5"},
        {"shape": "rect", "box": [8, 8, 80, 80], )") + c.top + "}");
    const Px p = At(img, 48, 48);
    EXPECT_NEAR(p.a, c.expected.a, 1) << c.top;
    if (c.expected.a == 0) continue;  // a clear pixel's colour is only borrowed from its neighbours
    EXPECT_NEAR(p.r, c.expected.r, 1) << c.top;
    EXPECT_NEAR(p.g, c.expected.g, 1) << c.top;
    EXPECT_NEAR(p.b, c.expected.b, 1) << c.top;
  }
}

TEST(ArtRasterizer, OneRasterizerPaintsSpriteAfterSpriteWithNothingLeftOver) {
  // A thread keeps its working memory from band to band, whatever sprite the band is of.
  const FontCatalog fonts;
  const std::vector<ArtRecipe> r = ArtRecipeReader::ReadText(
      R"({"sprites": [
          {"name": "Wide", "size": [150, 40], "layers": [{"shape": "circle", "center": [75, 20], "radius": 18, "fill": "#FF6B6B", "shadow": {}}]},
          {"name": "Tall", "size": [30, 90], "layers": [{"shape": "rect", "box": [2, 2, 26, 86], "radius": 6, "fill": "#4DABF7@0.6",
                                                         "outline": {"color": "#343A40", "width": 2}}]},
          {"name": "Full", "size": [48, 48], "layers": [{"shape": "rect", "fill": "#FFFFFF"}]}]})",
      "test.json", fonts);
  Rasterizer painter;
  for (size_t pass = 0; pass < 2; ++pass) {
    for (size_t i : {0u, 1u, 2u, 1u, 0u}) {
      SpriteImage img = Rasterizer::Blank(r[i]);
      // Bands of a few rows in a muddled order, as the threads take them.
      for (int y : {24, 0, 8, 32, 16, 40, 48, 56, 64, 72, 80, 88}) painter.PaintRows(r[i], y, y + 8, img);
      EXPECT_EQ(img.rgba, Rasterizer::Render(r[i]).rgba) << r[i].name;
    }
  }
}

TEST(ArtRasterizer, SpriteFieldsCarryOverToTheImage) {
  const FontCatalog fonts;
  const std::vector<ArtRecipe> r = ArtRecipeReader::ReadText(
      R"({"palette": {"white": "#FFFFFF"}, "sprites": [{"name": "UI/Thing", "size": [30, 20], "pivot": [0.5, 0], "pixelsPerUnit": 64, "border": [4, 5, 6, 7],
          "layers": [{"shape": "rect", "fill": "white"}]}]})",
      "test.json", fonts);
  const SpriteImage img = Rasterizer::Render(r.front());
  EXPECT_EQ(img.name, "UI/Thing");
  EXPECT_EQ(img.width, 30);
  EXPECT_EQ(img.height, 20);
  EXPECT_EQ(img.rgba.size(), 30u * 20u * 4u);
  EXPECT_EQ(img.pivot, (Vec2{0.5f, 0.0f}));
  EXPECT_EQ(img.pixelsPerUnit, 64.0f);
  EXPECT_EQ(img.border[0], 4.0f);
  EXPECT_EQ(img.border[1], 5.0f);
  EXPECT_EQ(img.border[2], 6.0f);
  EXPECT_EQ(img.border[3], 7.0f);
}

bool HaveFonts() { return std::filesystem::exists(FontCatalog().FileOf("DejaVuSans-Bold")); }

TEST(ArtRasterizer, TextIsCentredOnItsInk) {
  if (!HaveFonts()) GTEST_SKIP() << "DejaVu fonts are not installed";
  for (const char* word : {"$", "WIN", "1st", "\u2605", "\u20A9"}) {
    const SpriteImage img = Paint(96, 64, std::string(R"({"shape": "text", "text": ")") + word + R"(", "fontSize": 28, "center": [40, 30], "fill": "#FF0000"})");
    double sum = 0;
    int minX = 96, maxX = -1, minY = 64, maxY = -1;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const int a = At(img, x, y).a;
        if (a == 0) continue;
        sum += a;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    ASSERT_GT(sum, 255.0 * 20) << word;
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 40.0, 1.5) << word;
    EXPECT_NEAR((minY + maxY + 1) / 2.0, 30.0, 1.5) << word;
  }
}

TEST(ArtRasterizer, TextOutlineGoesRoundTheLetters) {
  if (!HaveFonts()) GTEST_SKIP() << "DejaVu fonts are not installed";
  const SpriteImage plain = Paint(80, 60, R"({"shape": "text", "text": "7", "fontSize": 40, "center": [40, 30], "fill": "#FFFFFF"})");
  const SpriteImage outlined = Paint(80, 60, R"({"shape": "text", "text": "7", "fontSize": 40, "center": [40, 30], "fill": "#FFFFFF", "outline": {"color": "#000000", "width": 3}})");
  int letters = 0, rim = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const Px o = At(outlined, x, y);
      if (At(plain, x, y).a == 255) {
        ++letters;
        EXPECT_EQ(o.r, 255) << x << "," << y;  // the letters stay on top of their outline
      } else if (At(plain, x, y).a == 0 && o.a == 255) {
        ++rim;
        EXPECT_EQ(o.r, 0) << x << "," << y;
      }
    }
  }
  EXPECT_GT(letters, 50);
  EXPECT_GT(rim, 50);
}

}  // namespace

namespace {

// Every shipped sprite comes out the same whether a worker paints it in one go or in strips
// thinner than a tile (which cut every tile the painter measures, the hardest case for bands).
TEST(ArtRasterizer, EveryShippedSpriteIsTheSameInOneGoAndInBands) {
  const FontCatalog fonts;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SG_SOURCE_DIR) / "data" / "art"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool pa = a.filename() == "palette.json", pb = b.filename() == "palette.json";
    return pa != pb ? pa : a.filename() < b.filename();
  });
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(files, fonts);
  ArtGlyphs glyphs(fonts);
  Rasterizer painter;
  for (ArtRecipe& recipe : recipes) {
    if (recipe.HasText()) glyphs.Bake(recipe);
    SpriteImage whole = Rasterizer::Blank(recipe);
    painter.PaintRows(recipe, 0, recipe.height, whole);
    const auto layers = Rasterizer::Prepare(recipe);
    for (int band : {7}) {
      SpriteImage banded = Rasterizer::Blank(recipe);
      for (int y = 0; y < recipe.height; y += band) painter.PaintRows(*layers, y, std::min(recipe.height, y + band), banded);
      EXPECT_TRUE(banded.rgba == whole.rgba) << recipe.name << " in bands of " << band << " rows";
    }
  }
}

}  // namespace
