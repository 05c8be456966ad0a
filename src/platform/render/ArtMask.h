#pragma once

#include <cstdint>
#include <vector>

// An 8-bit coverage bitmap (a glyph run, its outline, or its blurred shadow), rows top to bottom.
struct ArtMask {
  // Coverage 0..1 at (x, y) in the mask's pixels, pixel i spanning [i, i + 1); bilinear, 0 outside.
  float Sample(float x, float y) const;
  // Centre of the box around every pixel with some coverage (the middle of an empty mask).
  void InkCentre(float& x, float& y) const;
  // A copy grown by `pad` pixels a side and box-blurred three times with radius `radius`, which
  // comes close to a Gaussian: the soft silhouette of a text shadow.
  ArtMask Blurred(int radius, int pad) const;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // width * height
};
