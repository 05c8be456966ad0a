#pragma once

#include <optional>

#include "platform/io/DataValue.h"
#include "platform/render/ArtPaint.h"

class ArtPalette;

// Reads the colours and fills of art recipes against the pooled palette.
class ArtPaintReader {
public:
  explicit ArtPaintReader(const ArtPalette& palette) : palette_(palette) {}

  // A palette name, "#RRGGBB" or "#RRGGBBAA", optionally followed by "@alpha".
  Color Colour(const DataValue& v) const;
  // A colour, a gradient object ({"linear" | "radial", "colors", "stops"}), or "none" (nothing).
  std::optional<ArtPaint> Paint(const DataValue& v) const;

private:
  const ArtPalette& palette_;
};
