#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"

// One sprite's pixels, made at start-up from its recipe: straight (not premultiplied) RGBA,
// 8 bits a channel, rows top to bottom.
struct SpriteImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  // The point the sprite is placed by, 0..1 from its bottom-left corner (world sprites).
  Vec2 pivot{0.5f, 0.5f};
  // Pixels per world unit: a world sprite is width / pixelsPerUnit units wide at scale 1.
  float pixelsPerUnit = 100.0f;
  // Nine-slice borders in pixels (left, bottom, right, top); all zero: the sprite stretches whole.
  float border[4] = {0, 0, 0, 0};
  // Bumped when the pixels are rebuilt, so cached textures know to refresh.
  uint32_t version = 1;
};
