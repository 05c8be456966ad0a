#pragma once

#include <optional>

#include "platform/render/ArtPaint.h"
#include "platform/render/ArtShape.h"

// One step of a sprite's recipe: a shape with its fill, outline and shadow, composited over the
// layers below it. The layer is drawn in its own pixels and placed by its transform:
// canvas = origin + offset + rotate(scale * (local - origin)).
struct ArtLayer {
  enum class Blend {
    Normal,  // painted over what is below
    Erase,   // removes what is below where it covers (scratched-off coating, punched holes)
    Atop     // painted only where something is already, leaving the coverage as it was (gloss)
  };

  struct Outline {
    ArtPaint paint;
    float width = 2.0f;  // in the layer's pixels, so it scales with the layer
    // Where the band sits against the edge: -1 all inside, 0 centred, +1 all outside.
    float align = -1.0f;
  };

  struct Shadow {
    Color color{0.2f, 0.23f, 0.25f, 1.0f};
    Vec2 offset{0.0f, 4.0f};  // canvas pixels: light comes from the same side for every layer
    float blur = 4.0f;
    float spread = 0.0f;
    float opacity = 0.3f;
  };

  ArtShape shape;
  std::optional<ArtPaint> fill;
  std::optional<Outline> outline;
  std::optional<Shadow> shadow;
  float opacity = 1.0f;
  Blend blend = Blend::Normal;
  Vec2 offset;
  float rotateDeg = 0.0f;  // clockwise on screen
  Vec2 scale{1.0f, 1.0f};
  Vec2 origin;             // what rotation and scale turn about; the shape's middle by default
  std::optional<Rect> clip;  // canvas pixels (x, y from the top-left); nothing is painted outside
};
