#pragma once

#include <memory>

#include "platform/render/ArtRecipe.h"
#include "platform/render/SpriteImage.h"

// Paints recipes into sprite pixels on the CPU. Every edge is anti-aliased from the shape's
// signed distance (one sample a pixel, no supersampling), layers are composited bottom first in
// premultiplied colour and the result is stored with straight alpha. Touches no shared state,
// so sprites may be painted on several threads at once, one Rasterizer a thread.
class Rasterizer {
public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // The pixels of `recipe`. Text layers must have been baked by ArtGlyphs first; unbaked text
  // paints nothing.
  static SpriteImage Render(const ArtRecipe& recipe);
  // An image of the recipe's size and fields with every pixel clear, for RenderRows to fill.
  static SpriteImage Blank(const ArtRecipe& recipe);
  // Paints the rows [firstRow, endRow) of `recipe` into `image` (made by Blank), touching no
  // other row, so bands of one big sprite may be painted on several threads at once. The bytes
  // are the same however the rows are split.
  static void RenderRows(const ArtRecipe& recipe, int firstRow, int endRow, SpriteImage& image);
  // The same bytes as RenderRows, painted in working buffers that this object keeps from one
  // call to the next, so a thread that paints many bands allocates them once.
  void PaintRows(const ArtRecipe& recipe, int firstRow, int endRow, SpriteImage& image);

  // A recipe's layers made ready to paint: all about them that does not depend on the rows,
  // worked out once for every band of the sprite and shared by the threads that paint them.
  // It refers to the recipe, which must outlive it unchanged (its text baked first).
  struct Layers;
  static std::shared_ptr<const Layers> Prepare(const ArtRecipe& recipe);
  // PaintRows for a prepared recipe.
  void PaintRows(const Layers& layers, int firstRow, int endRow, SpriteImage& image);

private:
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
};
