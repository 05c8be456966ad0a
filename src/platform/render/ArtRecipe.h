#pragma once

#include <string>
#include <vector>

#include "platform/render/ArtLayer.h"
#include "platform/runtime/Vec2.h"

// Everything needed to paint one sprite (or one frame of a sheet), read from data/art/*.json.
struct ArtRecipe {
  // True when a layer writes text, which needs the fonts baked in before painting.
  bool HasText() const {
    for (const ArtLayer& l : layers)
      if (l.shape.kind == ArtShape::Kind::Text) return true;
    return false;
  }

  std::string name;
  // The file the recipe came from, for messages.
  std::string file;
  int width = 0;
  int height = 0;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
  std::vector<ArtLayer> layers;    // bottom first
};
