#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/io/DataObject.h"
#include "platform/render/ArtShape.h"

class FontCatalog;

// Reads what a layer of an art recipe draws: its "shape" and that shape's own fields (rect,
// circle, ellipse, polygon, regular, star, line, ring, pie, heart or text).
class ArtShapeReader {
public:
  explicit ArtShapeReader(const FontCatalog& fonts) : fonts_(fonts) {}

  // Reads the shape of `layer` for a sprite of `width` x `height` pixels. Any field that is
  // neither the shape's nor in `common` (the fields every layer has) is refused.
  void Read(DataObject& layer, std::initializer_list<std::string_view> common, int width, int height, ArtShape& s) const;

private:
  void ReadRect(DataObject& j, Vec2 middle, ArtShape& s) const;
  void ReadLine(DataObject& j, ArtShape& s) const;

  const FontCatalog& fonts_;
};
