#pragma once

#include <cstdint>
#include <vector>

class Renderer;

// A picture of the current frame as PNG bytes, for a saved game's cover.
class ScreenCapture {
public:
  // The frame's middle band, as wide as the screen, scaled to `width` x `height`; empty when it
  // cannot be drawn or encoded.
  static std::vector<uint8_t> Png(Renderer& renderer, int width, int height);
};
