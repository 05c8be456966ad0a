#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/render/SpriteImage.h"

class FontCatalog;

// Paints one sprite of the game's art on its own, for pictures used outside the game: the
// application's icon comes from the same recipes and the same painter as everything on screen.
class SpritePainter {
public:
  // Reads every recipe under `artDir` (palette and templates as the game reads them) and paints
  // the sprite called `name` alone. Throws std::runtime_error with one line when the art is
  // broken or holds no such sprite.
  static SpriteImage PaintOne(const std::filesystem::path& artDir, std::string_view name, const FontCatalog& fonts);
  // Writes `image` to `png` as an RGBA PNG. False, with `error` saying why, when it cannot.
  static bool WritePng(const SpriteImage& image, const std::filesystem::path& png, std::string& error);
};
