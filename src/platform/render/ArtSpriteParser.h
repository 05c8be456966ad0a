#pragma once

#include <string>

#include "platform/io/DataObject.h"
#include "platform/render/ArtPaintReader.h"
#include "platform/render/ArtRecipe.h"
#include "platform/render/ArtShapeReader.h"

class ArtPalette;
class FontCatalog;

// Reads one plain sprite entry (templates, vars and frame values already worked out) into the
// recipe it is painted from: its size, pivot and borders, and each layer's shape, look,
// placement and copies.
class ArtSpriteParser {
public:
  ArtSpriteParser(const ArtPalette& palette, const FontCatalog& fonts);

  // `entry` describes the sprite `name` of `file`.
  ArtRecipe Parse(DataObject entry, std::string name, const std::string& file) const;

private:
  void ReadBorder(const DataValue& v, ArtRecipe& r) const;
  void ReadLayer(DataObject j, ArtRecipe& r) const;
  void ReadLook(DataObject& j, ArtLayer& layer) const;
  void ReadPlacement(DataObject& j, ArtLayer& layer) const;
  // Adds the layer, or its copies along a row (or a grid), each turned a little further.
  void Repeat(DataObject& j, const ArtLayer& layer, ArtRecipe& r) const;
  // Draws the whole recipe `k` times as big, about the top-left corner, so one drawing serves
  // several sizes (the coin icon and the world coin): canvas' = k * canvas.
  static void ScaleAll(float k, ArtRecipe& r);

  const ArtPalette& palette_;
  ArtPaintReader paints_;
  ArtShapeReader shapes_;
};
