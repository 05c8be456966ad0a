#pragma once

#include "platform/render/ArtRecipe.h"
#include "platform/render/SpriteImage.h"

// Paints recipes into sprite pixels on the CPU. Every edge is anti-aliased from the shape's
// signed distance (one sample a pixel, no supersampling), layers are composited bottom first in
// premultiplied colour and the result is stored with straight alpha. Touches no shared state,
// so sprites may be painted on several threads at once.
class Rasterizer {
public:
  // The pixels of `recipe`. Text layers must have been baked by ArtGlyphs first; unbaked text
  // paints nothing.
  static SpriteImage Render(const ArtRecipe& recipe);
  // An image of the recipe's size and fields with every pixel clear, for RenderRows to fill.
  static SpriteImage Blank(const ArtRecipe& recipe);
  // Paints the rows [firstRow, endRow) of `recipe` into `image` (made by Blank), touching no
  // other row, so bands of one big sprite may be painted on several threads at once. The bytes
  // are the same however the rows are split.
  static void RenderRows(const ArtRecipe& recipe, int firstRow, int endRow, SpriteImage& image);
};
