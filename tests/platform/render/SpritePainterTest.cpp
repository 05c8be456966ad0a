/*
 * Checks that painting a single sprite gives the same pixels as building the whole library, that
 * an unknown sprite is reported by name, and that a written PNG reads back unchanged. Before each
 * test SetUp fills a temporary folder with two JSON files, and the tests paint from it by sprite
 * name. A failure to paint arrives as an exception, while a failure to write comes back as false
 * with a message in the caller's string.
 */
#include "platform/render/SpritePainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// A small art folder: a palette in its own file and a template used by another, as the game's.
class SpritePainterTest : public ::testing::Test {
protected:
  // Each ofstream is a temporary, so its file is flushed and closed at the semicolon, before a
  // test reads it. Badge/Sun needs both files: its variable turns "$base" into "sun", which only
  // palette.json defines.
  void SetUp() override {
    fs::create_directories(dir_ / "art");
    std::ofstream(dir_ / "art" / "palette.json") << R"({ "palette": { "sun": "#FFD43B", "deep": "#C48A00" } })";
    std::ofstream(dir_ / "art" / "badges.json") << R"({
      "templates": { "badge": { "size": [48, 40], "layers": [
        { "shape": "rect", "radius": 8, "fill": "$base", "outline": { "color": "deep", "width": 3 } },
        { "shape": "text", "text": "$", "fontSize": 24, "center": [24, 20], "fill": "deep" } ] } },
      "sprites": [
        { "name": "Badge/Sun", "template": "badge", "vars": { "base": "sun" } },
        { "name": "Badge/Plain", "size": [16, 16], "layers": [ { "shape": "circle", "center": [8, 8], "radius": 6, "fill": "deep" } ] }
      ] })";
  }
  TempDir dir_{"painter"};
};

// The icon must be the very picture the game paints for the same recipe, text and all.
TEST_F(SpritePainterTest, PaintsTheSameBytesAsTheWholeLibrary) {
  const FontCatalog fonts;
  const auto library = SpriteLibrary::Build(dir_ / "art", fonts);
  for (const char* name : {"Badge/Sun", "Badge/Plain"}) {
    const SpriteImage one = SpritePainter::PaintOne(dir_ / "art", name, fonts);
    const SpriteImage* all = library->Find(name);
    ASSERT_NE(all, nullptr) << name;
    EXPECT_EQ(one.width, all->width) << name;
    EXPECT_EQ(one.height, all->height) << name;
    // Compared inside EXPECT_TRUE, so a mismatch prints the sprite's name and not two byte arrays
    // of 48 * 40 * 4 = 7680 entries.
    EXPECT_TRUE(one.rgba == all->rgba) << name;
  }
}

TEST_F(SpritePainterTest, AnUnknownSpriteIsNamed) {
  try {
    SpritePainter::PaintOne(dir_ / "art", "Badge/Moon", FontCatalog{});
    FAIL() << "painted a sprite that has no recipe";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no sprite \"Badge/Moon\""), std::string::npos) << e.what();
  }
}

TEST_F(SpritePainterTest, ThePngHoldsThePixelsExactly) {
  const SpriteImage sun = SpritePainter::PaintOne(dir_ / "art", "Badge/Sun", FontCatalog{});
  // SetUp makes only "art", so WritePng has to create "out" itself.
  const fs::path png = dir_ / "out" / "icon.png";
  std::string error;
  ASSERT_TRUE(SpritePainter::WritePng(sun, png, error)) << error;
  SDL_Surface* read = IMG_Load(png.string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  // The loader picks the pixel format, so the picture is brought to R, G, B, A byte order before
  // its bytes can be compared.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, sun.width);
  ASSERT_EQ(rgba->h, sun.height);
  // Goes row by row because a surface row may be padded: pitch can exceed the 48 * 4 = 192 bytes
  // that a row of the sprite takes.
  bool same = true;
  for (int y = 0; y < rgba->h; ++y)
    same = same && std::memcmp(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                               sun.rgba.data() + static_cast<size_t>(y) * sun.width * 4, static_cast<size_t>(sun.width) * 4) == 0;
  SDL_FreeSurface(rgba);
  EXPECT_TRUE(same);
}

TEST_F(SpritePainterTest, AnUnwritablePlaceIsToldNotThrown) {
  const SpriteImage plain = SpritePainter::PaintOne(dir_ / "art", "Badge/Plain", FontCatalog{});
  // A plain file stands where the parent folder would have to be, so the folder cannot be made.
  std::ofstream(dir_ / "file") << "not a folder";
  std::string error;
  EXPECT_FALSE(SpritePainter::WritePng(plain, dir_ / "file" / "icon.png", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
