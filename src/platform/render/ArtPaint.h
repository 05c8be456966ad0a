#pragma once

#include <vector>

#include "platform/runtime/Vec2.h"

// What a shape is filled with: one colour, or a linear or radial gradient through several.
// Positions are in the layer's own pixels, before its transform, so a gradient turns with it.
// Gradients blend premultiplied, so a fade to transparent does not pass through grey.
struct ArtPaint {
  enum class Kind { Solid, Linear, Radial };

  // A paint of one colour.
  static ArtPaint Solid(Color c) {
    ArtPaint p;
    p.colors = {c};
    return p;
  }

  Kind kind = Kind::Solid;
  std::vector<Color> colors{Color{}};  // straight alpha; one for Solid, two or more for gradients
  std::vector<float> stops;            // where each colour sits, 0..1 ascending; empty: evenly spread
  Vec2 start;                          // Linear: where the first colour sits; Radial: the centre
  Vec2 end;                            // Linear: where the last colour sits
  float radius = 0.0f;                 // Radial: where the last colour sits
};
