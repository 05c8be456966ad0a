/*
 * Turns one named recipe from the art folder into pixels, and pixels into a PNG file. PaintOne
 * lists the recipe files, reads them together, picks the recipe by name, bakes its text if it has
 * any and renders it; WritePng checks such an image and lends its pixels to SDL_image. The two
 * share no state and fail differently: painting throws, writing returns false with a message.
 */
#include "platform/render/SpritePainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"

namespace {
// The art files in the order the game reads them: the palette first, then name order.
std::vector<std::filesystem::path> RecipeFiles(const std::filesystem::path& artDir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(artDir, ec)) throw std::runtime_error(artDir.string() + ": the art folder is missing");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(artDir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // A folder that cannot be opened gives an iterator already at its end, so the loop above does
  // nothing and the failure shows only in `ec`.
  if (ec) throw std::runtime_error(artDir.string() + ": cannot list the art folder (" + ec.message() + ")");
  // Directory order is unspecified, so sorting makes the reading order repeatable. When just one
  // of the two is the palette it goes first: palette.json comes before actors.json.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool pa = a.filename() == "palette.json", pb = b.filename() == "palette.json";
    return pa != pb ? pa : a.filename() < b.filename();
  });
  return files;
}
}  // namespace

SpriteImage SpritePainter::PaintOne(const std::filesystem::path& artDir, std::string_view name,
                                    const FontCatalog& fonts) {
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(RecipeFiles(artDir), fonts);
  const auto it = std::find_if(recipes.begin(), recipes.end(), [&](const ArtRecipe& r) { return r.name == name; });
  if (it == recipes.end())
    throw std::runtime_error(artDir.string() + ": no sprite \"" + std::string(name) + "\" in the art recipes");
  // Only this one sprite is painted: the tool runs in the build, where the whole set would cost
  // seconds for nothing.
  if (it->HasText()) ArtGlyphs(fonts).Bake(*it);
  return Rasterizer::Render(*it);
}

bool SpritePainter::WritePng(const SpriteImage& image, const std::filesystem::path& png, std::string& error) {
  // The surface below reads `height` rows of `width` * 4 bytes, so a shorter buffer would be read
  // past its end: 2 x 3 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "sprite \"" + image.name + "\" has no pixels to write";
    return false;
  }
  if (png.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    // A folder that already exists leaves `ec` clear, so only a real failure stops here.
    if (ec) {
      error = "cannot make the folder \"" + png.parent_path().string() + "\": " + ec.message();
      return false;
    }
  }
  // SDL only reads the pixels here; the surface borrows them for the write.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot hold the sprite's pixels: ") + SDL_GetError();
    return false;
  }
  const bool written = IMG_SavePNG(surface, png.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!written) error = "cannot write \"" + png.string() + "\": " + IMG_GetError();
  return written;
}
