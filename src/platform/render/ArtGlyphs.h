#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/render/ArtMask.h"
#include "platform/render/ArtRecipe.h"

class FontCatalog;

// Turns the text layers of recipes into glyph masks with SDL_ttf: the letters, their outline
// (the letters grown by the outline width) and their soft shadow. SDL_ttf is not safe to call
// from several threads, so baking happens on one thread before the sprites are painted on many.
// Masks of the same text, font and size are made once and shared.
class ArtGlyphs {
public:
  // Starts SDL_ttf (counted, so it is safe beside other users); throws std::runtime_error when
  // it cannot start.
  explicit ArtGlyphs(const FontCatalog& fonts);
  ~ArtGlyphs();
  ArtGlyphs(const ArtGlyphs&) = delete;
  ArtGlyphs& operator=(const ArtGlyphs&) = delete;

  // Fills in the masks of every text layer of `recipe`. Throws std::runtime_error naming the
  // recipe's file and sprite when a font cannot be opened or the text not rendered.
  void Bake(ArtRecipe& recipe);

private:
  struct OpenFonts;
  std::shared_ptr<const ArtMask> Glyphs(const ArtRecipe& recipe, const ArtShape& text, int outline);

  const FontCatalog& fonts_;
  std::unique_ptr<OpenFonts> open_;
  std::map<std::string, std::shared_ptr<const ArtMask>> masks_;
};
