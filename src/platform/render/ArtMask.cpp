/*
 * Turns 8-bit coverage into what placing and painting text needs: a smooth value at any point, the
 * middle of the ink, and a blurred copy for a shadow. All three treat pixel i as the span from i
 * to i + 1 and count everything beyond the edges as empty. The blurred copy has its own larger
 * size, so whoever places it must move it back by the padding.
 */
#include "platform/render/ArtMask.h"

#include <algorithm>
#include <cmath>

float ArtMask::Sample(float x, float y) const {
  // Pixel centres sit at i + 0.5; blend the four around the point.
  const float fx = x - 0.5f, fy = y - 0.5f;
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  // An index of -1 is let through so edge pixels fade out over half a pixel: at x = 0, fx is -0.5,
  // and the first column counts half.
  if (x0 < -1 || y0 < -1 || x0 >= width || y0 >= height) return 0.0f;
  const float tx = fx - x0f, ty = fy - y0f;
  auto at = [&](int i, int j) -> float {
    if (i < 0 || j < 0 || i >= width || j >= height) return 0.0f;
    return alpha[static_cast<size_t>(j) * width + i];
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return (top + (bottom - top) * ty) * (1.0f / 255.0f);
}

void ArtMask::InkCentre(float& x, float& y) const {
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      if (alpha[static_cast<size_t>(j) * width + i] == 0) continue;
      minX = std::min(minX, i);
      maxX = std::max(maxX, i);
      minY = std::min(minY, j);
      maxY = std::max(maxY, j);
    }
  }
  if (maxX < 0) {
    x = width * 0.5f;
    y = height * 0.5f;
    return;
  }
  // The + 1 takes in the far side of the last pixel: ink in columns 2 to 5 has its middle at 4.
  x = (minX + maxX + 1) * 0.5f;
  y = (minY + maxY + 1) * 0.5f;
}

// Each pass can spread ink by `radius`, so `pad` must be at least three times that, or the outer
// blur is cut off.
ArtMask ArtMask::Blurred(int radius, int pad) const {
  ArtMask out;
  out.width = width + 2 * pad;
  out.height = height + 2 * pad;
  const size_t count = static_cast<size_t>(out.width) * out.height;
  std::vector<float> a(count, 0.0f), b(count, 0.0f);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      a[static_cast<size_t>(j + pad) * out.width + i + pad] = alpha[static_cast<size_t>(j) * width + i];
  if (radius > 0) {
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
      for (int horizontal = 1; horizontal >= 0; --horizontal) {
        const int n = horizontal ? out.width : out.height;
        const int lines = horizontal ? out.height : out.width;
        const size_t step = horizontal ? 1 : static_cast<size_t>(out.width);
        for (int line = 0; line < lines; ++line) {
          const size_t first = horizontal ? static_cast<size_t>(line) * out.width : static_cast<size_t>(line);
          // A running sum over the window; pixels beyond the edge count as empty.
          float sum = 0.0f;
          for (int k = 0; k <= radius && k < n; ++k) sum += a[first + k * step];
          for (int k = 0; k < n; ++k) {
            b[first + k * step] = sum * norm;
            // With radius 2 at k = 5 the sum holds 3 to 7; adding 8 and dropping 3 readies it for
            // k = 6.
            const int enter = k + radius + 1, leave = k - radius;
            if (enter < n) sum += a[first + enter * step];
            if (leave >= 0) sum -= a[first + leave * step];
          }
        }
        a.swap(b);
      }
    }
  }
  out.alpha.resize(count);
  for (size_t k = 0; k < count; ++k) out.alpha[k] = static_cast<uint8_t>(std::clamp(std::lround(a[k]), 0L, 255L));
  return out;
}
