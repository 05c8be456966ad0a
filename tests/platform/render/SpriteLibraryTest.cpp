/*
 * Checks the sprite library at three levels: the art the game ships, small recipe folders written
 * for one test, and sprites added by hand. Building reads a folder's JSON recipes, paints them,
 * and offers the results by name, as single sprites or as numbered frames. The shipped-art tests
 * measure the painted pixels, mostly their alpha, rather than compare with stored pictures, so the
 * art may be restyled as long as the properties the game needs still hold. Tests on temporary
 * folders cover reading order, error messages and threaded painting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kShippedArt = std::filesystem::path(SG_SOURCE_DIR) / "data" / "art";

// Paints the whole shipped folder anew on every call, so tests share no library, and two calls
// give two independent results to compare.
std::unique_ptr<SpriteLibrary> BuildShipped() { return SpriteLibrary::Build(kShippedArt, FontCatalog()); }

// Adds up every fourth byte from index 3, the alpha of each RGBA pixel. A fully opaque 2 x 2
// sprite gives 4 * 255 = 1020, and a blank one gives 0.
double AlphaSum(const SpriteImage& img) {
  double sum = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
  return sum;
}

// Rows are stored top to bottom without padding: in a sprite 8 wide, pixel (2, 1) has its alpha at
// (1 * 8 + 2) * 4 + 3 = 43. Nothing checks the range, so x and y must lie inside the sprite.
int AlphaAt(const SpriteImage& img, int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]; }

// The middle of the sprite's ink, weighted by coverage.
Vec2 InkCentre(const SpriteImage& img) {
  // The sprite needs some ink: with none, the sum stays 0 and the division below has no meaningful
  // result.
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const int a = AlphaAt(img, x, y);
      sum += a;
      // The half moves from a pixel's edge to its middle, so a single inked pixel in column 3 has
      // its centre at 3.5.
      sx += a * (x + 0.5);
      sy += a * (y + 0.5);
    }
  }
  return {static_cast<float>(sx / sum), static_cast<float>(sy / sum)};
}

// The 16 bytes are 2 x 2 pixels of 4 channels, and the value goes into alpha as well as the
// colours.
SpriteImage Solid(const std::string& name, uint8_t value) {
  SpriteImage img;
  img.name = name;
  img.width = 2;
  img.height = 2;
  img.rgba.assign(16, value);
  return img;
}

// A folder of art files of its own, removed afterwards.
class ArtFolder {
public:
  explicit ArtFolder(const std::string& name) : dir_("art-" + name) {}
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a build reads the folder. Writing the same name again replaces the file.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
  const std::filesystem::path& Path() const { return dir_.Path(); }

private:
  TempDir dir_;
};

// Returns the message of a failed build. A build that succeeds gives a fixed text instead, so a
// test expecting an error fails with a readable difference. Exceptions of other kinds pass through
// and fail the test.
std::string BuildError(const std::filesystem::path& dir) {
  try {
    SpriteLibrary::Build(dir, FontCatalog());
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SpriteLibrary, ShippedArtHasTheSpritesTheGameUses) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  const char* const names[] = {
      "UI/Panel", "UI/Button_Orange", "UI/Button_Mint", "UI/Button_Sky", "UI/Button_Grey", "UI/Bar_Back", "UI/Bar_Fill",
      "UI/Icon_Coin", "UI/Icon_Gem", "UI/Icon_Close", "UI/Alert", "UI/Tab_On", "UI/Tab_Off",
      "Sprite/Lottery/Ticket_0", "Sprite/Lottery/Ticket_5", "Sprite/Lottery/Slot_Win", "Sprite/Lottery/Slot_0",
      "Sprite/Lottery/Slot_7", "Sprite/Lottery/Cover", "Sprite/Lottery/Cover0",
      "Sprite/Lottery/ScratchMotion/scratch_spoon0", "Sprite/Lottery/ScratchMotion/scratch_spoon15",
      "Sprite/Lottery/Stamp_0", "Sprite/Lottery/Stamp_4", "Sprite/Room/Background_0", "Sprite/Room/Background_2",
      "Sprite/Player/Body_0", "Sprite/Cat/Cat_0", "Sprite/Cat/Cat_3", "Sprite/Coin", "Sprite/Gem",
      "Sprite/Roulette/Wheel", "Sprite/Roulette/Flapper"};
  for (const char* name : names) {
    const SpriteImage* img = lib->Find(name);
    // Fatal, because the lines below read through the pointer. The name is streamed so that a
    // failure says which sprite is missing.
    ASSERT_NE(img, nullptr) << name;
    EXPECT_EQ(img->name, name);
    EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4) << name;
    EXPECT_GT(AlphaSum(*img), 0.0) << name << " is blank";
  }
  EXPECT_EQ(lib->Count(), lib->Names().size());
  // Room backgrounds fill the portrait screen and cover it.
  const SpriteImage& room = *lib->Find("Sprite/Room/Background_1");
  EXPECT_EQ(room.width, 720);
  EXPECT_EQ(room.height, 1280);
  // Equality holds only if every one of the 720 x 1280 pixels has alpha 255; one softer pixel
  // anywhere lowers the sum. The total is a whole number that a double holds exactly.
  EXPECT_EQ(AlphaSum(room), 255.0 * 720 * 1280);
}

// Frames are the stem followed by 0, 1, 2 and so on. "Sprite/Lottery/Cover" is also a sprite of
// its own, but having no number it is not among its 16 frames.
TEST(SpriteLibrary, ShippedSheetsHaveEveryFrame) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  const struct {
    const char* stem;
    size_t frames;
  } sheets[] = {{"Sprite/Lottery/Cover", 16}, {"Sprite/Lottery/ScratchMotion/scratch_spoon", 16}, {"Sprite/Lottery/Stamp_", 5},
                {"Sprite/Lottery/Ticket_", 6},  {"Sprite/Lottery/Slot_", 8},                       {"Sprite/Cat/Cat_", 4},
                {"Sprite/Room/Background_", 3}};
  for (const auto& s : sheets) {
    const std::vector<std::string> frames = lib->FramesOf(s.stem);
    ASSERT_EQ(frames.size(), s.frames) << s.stem;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], s.stem + std::to_string(i));
    // The number after the last frame must be free: with 16 frames, "Cover16" must not exist. A
    // sheet that grows therefore needs its count changed here too.
    EXPECT_FALSE(lib->Has(s.stem + std::to_string(s.frames))) << s.stem;
    // The frames of a sheet share a size, so they can be swapped in place.
    for (const std::string& f : frames) EXPECT_EQ(lib->Find(f)->width, lib->Find(frames[0])->width) << f;
  }
}

TEST(SpriteLibrary, ShippedCoverComesOffFrameByFrame) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  const double whole = AlphaSum(*lib->Find("Sprite/Lottery/Cover"));
  const std::vector<std::string> frames = lib->FramesOf("Sprite/Lottery/Cover");
  ASSERT_EQ(frames.size(), 16u);
  // Starts from the unscratched cover, so frame 0 must already have lost some coating. After that
  // each frame must have strictly less than the one before.
  double last = whole;
  for (const std::string& f : frames) {
    const double left = AlphaSum(*lib->Find(f));
    EXPECT_LT(left, last) << f << " has no less coating than the frame before";
    last = left;
  }
  EXPECT_LT(last, whole * 0.01) << "the last frame should be scratched clean";
  EXPECT_EQ(lib->Find(frames[0])->width, lib->Find("Sprite/Lottery/Cover")->width);
}

TEST(SpriteLibrary, ShippedMotionSheetsMove) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  const std::vector<std::string> spoon = lib->FramesOf("Sprite/Lottery/ScratchMotion/scratch_spoon");
  ASSERT_EQ(spoon.size(), 16u);
  for (size_t i = 0; i < spoon.size(); ++i) {
    // The remainder wraps the last frame round to the first: frame 15 is compared with frame 0, so
    // the motion must not pause where the loop restarts.
    const Vec2 a = InkCentre(*lib->Find(spoon[i])), b = InkCentre(*lib->Find(spoon[(i + 1) % spoon.size()]));
    EXPECT_GT((a - b).Length(), 1.0f) << spoon[i] << " and the next frame show the coin in one place";
  }
  const std::vector<std::string> cat = lib->FramesOf("Sprite/Cat/Cat_");
  // The cat's frames need only differ in some byte, and only neighbours are compared; the last is
  // not held against the first.
  for (size_t i = 0; i + 1 < cat.size(); ++i) EXPECT_NE(lib->Find(cat[i])->rgba, lib->Find(cat[i + 1])->rgba) << cat[i];
}

TEST(SpriteLibrary, ShippedNineSliceSpritesKeepTheirCornersInTheBorders) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  for (const char* name : {"UI/Panel", "UI/Button_Orange", "UI/Button_Mint", "UI/Button_Sky", "UI/Button_Grey", "UI/Bar_Back", "UI/Bar_Fill"}) {
    const SpriteImage& img = *lib->Find(name);
    for (float b : img.border) EXPECT_GT(b, 0.0f) << name;
    // Borders 0 and 2 share the width, 1 and 3 the height. Each pair must be strictly smaller than
    // the sprite, or no middle would be left to stretch.
    EXPECT_LT(img.border[0] + img.border[2], img.width) << name;
    EXPECT_LT(img.border[1] + img.border[3], img.height) << name;
    // Rounded: the very corner is clear, the middle solid.
    EXPECT_EQ(AlphaAt(img, 0, 0), 0) << name;
    EXPECT_EQ(AlphaAt(img, img.width / 2, img.height / 2), 255) << name;
  }
}

TEST(SpriteLibrary, ShippedWheelHasEightDifferentSegments) {
  const std::unique_ptr<SpriteLibrary> lib = BuildShipped();
  const SpriteImage& wheel = *lib->Find("Sprite/Roulette/Wheel");
  std::vector<uint32_t> colours;
  for (int k = 0; k < 8; ++k) {
    // Inside segment k, away from its star and its edges.
    const double a = (45.0 * k + 12.0) * 3.14159265358979 / 180.0;
    // The angle runs clockwise from the top: x takes the sine and y subtracts the cosine because
    // pixel rows count downwards. For k = 0, 12 degrees lands about 35 pixels right of and 166
    // above the centre; for k = 2, 102 degrees lands about 166 right and 35 below.
    const int x = static_cast<int>(wheel.width / 2 + 170 * std::sin(a)), y = static_cast<int>(wheel.height / 2 - 170 * std::cos(a));
    const uint8_t* p = &wheel.rgba[(static_cast<size_t>(y) * wheel.width + x) * 4];
    EXPECT_EQ(p[3], 255);
    colours.push_back(p[0] << 16 | p[1] << 8 | p[2]);
  }
  // Each colour was packed into one number, so the set drops repeats and has 8 entries only if no
  // two segments share a colour.
  EXPECT_EQ(std::set<uint32_t>(colours.begin(), colours.end()).size(), 8u);
  EXPECT_EQ(AlphaAt(wheel, 2, 2), 0);
}

TEST(SpriteLibrary, BuildingTwiceGivesTheSameBytes) {
  const std::unique_ptr<SpriteLibrary> a = BuildShipped(), b = BuildShipped();
  // Has to stop the test on a difference, because the loop looks up the names of one library in
  // the other and uses the result unchecked.
  ASSERT_EQ(a->Names(), b->Names());
  for (const std::string& name : a->Names()) {
    const SpriteImage& x = *a->Find(name);
    const SpriteImage& y = *b->Find(name);
    EXPECT_EQ(x.rgba, y.rgba) << name;
    EXPECT_EQ(x.width, y.width) << name;
    EXPECT_EQ(x.pivot, y.pivot) << name;
  }
}

// Paints the same recipes twice, once through the library and once one after another with the
// rasterizer, and compares the bytes. The tall sprite, the six-frame sheet and the text label give
// the library different kinds of work to share out.
TEST(SpriteLibrary, SharingTheWorkAmongThreadsPaintsWhatOneSpriteAtATimeWould) {
  // The library bakes the text on one thread while others paint, cuts big sprites into bands
  // and lets go of each recipe once painted; none of that may show in the pixels.
  const ArtFolder folder("threads");
  folder.Write("palette.json", R"({"palette": {"mint": "#63E6BE", "ink": "#343A40"}})");
  folder.Write("a.json", R"({"sprites": [
      {"name": "Big", "size": [300, 700], "layers": [
        {"shape": "rect", "fill": {"linear": [0, 0, 0, 700], "colors": ["mint", "#FFFFFF"]}},
        {"shape": "circle", "center": [150, 330], "radius": 120, "fill": "#FF6B6B@0.7", "outline": {"color": "ink", "width": 5}, "shadow": {}},
        {"shape": "rect", "box": [20, 500, 260, 150], "radius": 30, "fill": "#FFFFFF", "blend": "atop"}]},
      {"sheet": "Dot", "frames": 6, "size": [40, 40], "layers": [
        {"shape": "circle", "center": [20, 20], "radius": {"tween": [4, 18]}, "fill": "mint", "shadow": {"blur": 3}}]},
      {"name": "Label", "size": [120, 48], "layers": [
        {"shape": "rect", "radius": 12, "fill": "ink"},
        {"shape": "text", "text": "WIN 7", "fontSize": 26, "center": [60, 24], "fill": "#FFFFFF", "outline": {"color": "#FF6B6B", "width": 2}, "shadow": {}}]}]})");
  const FontCatalog fonts;
  const std::unique_ptr<SpriteLibrary> lib = SpriteLibrary::Build(folder.Path(), fonts);
  // The palette file comes first in the list because the recipes in a.json use its colour names.
  std::vector<ArtRecipe> recipes =
      ArtRecipeReader::ReadFiles({folder.Path() / "palette.json", folder.Path() / "a.json"}, fonts);
  ArtGlyphs glyphs(fonts);
  ASSERT_EQ(lib->Count(), recipes.size());
  for (ArtRecipe& r : recipes) {
    // Text has to be baked before the recipe is rendered; recipes without text go straight to the
    // rasterizer.
    if (r.HasText()) glyphs.Bake(r);
    ASSERT_TRUE(lib->Has(r.name)) << r.name;
    EXPECT_EQ(lib->Find(r.name)->rgba, Rasterizer::Render(r).rgba) << r.name;
  }
}

TEST(SpriteLibrary, FramesOfListsConsecutiveFramesInNumericOrder) {
  SpriteLibrary lib;
  // Added out of order and running past 9, so neither the order of adding nor plain text order,
  // which puts "spark10" before "spark2", gives the expected list.
  for (int i : {10, 3, 0, 11, 7, 1, 9, 2, 8, 4, 6, 5}) lib.Add(Solid("spark" + std::to_string(i), 255));
  // "gap3" follows a missing "gap2" and must be left out, and the bare "spark" has no number, so
  // it must not be counted as a frame.
  for (const char* name : {"gap0", "gap1", "gap3", "spark"}) lib.Add(Solid(name, 255));
  const std::vector<std::string> frames = lib.FramesOf("spark");
  ASSERT_EQ(frames.size(), 12u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], "spark" + std::to_string(i));  // "spark10" after "spark9"
  EXPECT_EQ(lib.FramesOf("gap"), (std::vector<std::string>{"gap0", "gap1"}));  // stops at the first missing frame
  EXPECT_TRUE(lib.FramesOf("none").empty());
}

// Adding under a name already in use overwrites the stored sprite instead of making a second one.
// The address stays the same and the version goes from 1 to 2, so a holder of the pointer can
// compare versions to learn that its copy of the pixels is out of date.
TEST(SpriteLibrary, AddReplacesInPlaceAndBumpsTheVersion) {
  SpriteLibrary lib;
  lib.Add(Solid("UI/Dot", 10));
  const SpriteImage* first = lib.Find("UI/Dot");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->version, 1u);
  lib.Add(Solid("UI/Dot", 200));
  // Whoever held the sprite still holds it, sees the new pixels, and knows they changed.
  EXPECT_EQ(lib.Find("UI/Dot"), first);
  EXPECT_EQ(first->rgba[0], 200);
  EXPECT_EQ(first->version, 2u);
  EXPECT_EQ(lib.Count(), 1u);
  EXPECT_EQ(lib.Find("UI/Nothing"), nullptr);
  EXPECT_FALSE(lib.Has("UI/Nothing"));
}

// Both files define "Dot", and the error blames whichever is read second, which makes the reading
// order visible. The text file must be passed over, not parsed as a recipe.
TEST(SpriteLibrary, ReadsThePaletteFirstThenTheFilesInNameOrder) {
  const ArtFolder folder("order");
  const std::string dot = R"({"name": "Dot", "size": [4, 4], "layers": [{"shape": "circle", "radius": 2, "fill": "mint"}]})";
  folder.Write("palette.json", R"({"palette": {"mint": "#63E6BE"}, "sprites": [)" + dot + "]}");
  folder.Write("a.json", R"({"sprites": [)" + dot + "]}");
  folder.Write("notes.txt", "not art");
  // a.json comes after palette.json despite its name, so it is the one told off.
  const std::string message = BuildError(folder.Path());
  // The message names files as data/art/ plus the file name, even though this folder is a
  // temporary one.
  EXPECT_EQ(message, "data/art/a.json: sprite \"Dot\": name already used in data/art/palette.json");
}

TEST(SpriteLibrary, BuildsAFolderOfRecipes) {
  const ArtFolder folder("build");
  folder.Write("palette.json", R"({"palette": {"mint": "#63E6BE"}})");
  folder.Write("b.json", R"({"sprites": [{"name": "UI/Dot", "size": [8, 6], "pivot": [0.5, 0], "border": 2,
                          "layers": [{"shape": "rect", "fill": "mint"}]}]})");
  const std::unique_ptr<SpriteLibrary> lib = SpriteLibrary::Build(folder.Path(), FontCatalog());
  ASSERT_EQ(lib->Names(), std::vector<std::string>{"UI/Dot"});
  const SpriteImage& dot = *lib->Find("UI/Dot");
  EXPECT_EQ(dot.width, 8);
  EXPECT_EQ(dot.height, 6);
  EXPECT_EQ(dot.pivot, (Vec2{0.5f, 0.0f}));
  // The recipe gives a single border number, which applies to all sides, so the last of the four
  // is checked.
  EXPECT_EQ(dot.border[3], 2.0f);
  // The rectangle names no box and so fills the sprite; its very first pixel already has the
  // palette's mint, 63 E6, at full alpha.
  EXPECT_EQ(dot.rgba[0], 0x63);
  EXPECT_EQ(dot.rgba[1], 0xE6);
  EXPECT_EQ(dot.rgba[3], 255);
}

TEST(SpriteLibrary, RefusesAMissingFolderAndBrokenRecipes) {
  // This folder is never created; the error must give its full path, unlike the recipe errors
  // below, which use the data/art/ form.
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "sg-art-no-such-folder";
  EXPECT_EQ(BuildError(missing), missing.string() + ": the art folder is missing");

  const ArtFolder empty("empty");
  EXPECT_NE(BuildError(empty.Path()).find("no art recipes"), std::string::npos);

  const ArtFolder broken("broken");
  // The misspelt colour is the only mistake, and the message must lead to it by file, sprite,
  // layer (counted from 0) and field. The folder has no palette file, and that alone is not what
  // gets reported.
  broken.Write("ui.json", R"({"sprites": [{"name": "UI/Panel", "size": [8, 8], "layers": [{"shape": "rect", "fill": "whte"}]}]})");
  EXPECT_EQ(BuildError(broken.Path()),
            "data/art/ui.json: sprite \"UI/Panel\" layer 0: fill: unknown colour \"whte\" (a palette name, \"#RRGGBB\" or "
            "\"#RRGGBBAA\", optionally \"@alpha\")");
}

}  // namespace
